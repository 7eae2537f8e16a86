/*
 * Expands hand-written screen JSON into one self-contained document. Each root entry goes through
 * expand, which hands includes and generators to their own functions and otherwise recurses into
 * the children. An entry can yield several objects, so results travel as JSON arrays that the
 * caller splices into its own list. Every file opened is recorded in a set owned by ScreenSources,
 * which compile clears at the start of each run.
 */
#include "tools/ludo-assets/ScreenSources.h"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "board/LDBoardLayout.h"
#include "core/EnumNames.h"
#include "engine/ScreenData.h"
#include "tools/ludo-assets/BoardGenerator.h"
#include "tools/ludo-assets/SourceError.h"

namespace ludo_assets {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

namespace {

// Deeper than any honest screen; stops a file that includes itself.
constexpr int kMaxIncludeDepth = 16;

// Holds only references to the root folder and the set of read files, so both must outlive it;
// compile keeps it as a local for one run.
class Expander {
public:
    Expander(const fs::path& root, std::set<fs::path>& read) : root_(root), read_(read) {}

    Json readFile(const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        if (!in) throw SourceError(file.string() + ": cannot be read");
        // Recorded before parsing, so a file with broken JSON is still listed among the files
        // read.
        read_.insert(file);
        std::stringstream text;
        text << in.rdbuf();
        // With exceptions turned off, bad JSON comes back as a discarded value, which lets the
        // error name the file.
        Json json = Json::parse(text.str(), nullptr, false);
        if (json.is_discarded()) throw SourceError(file.string() + ": not valid JSON");
        return json;
    }

    // The objects one source entry stands for: itself, an included file's object, or the
    // objects a generator makes.
    Json expand(const Json& entry, const fs::path& file, int depth) {
        if (!entry.is_object())
            throw SourceError(file.string() + ": an object entry is not an object");
        // An include wins over a generate in the same entry; here the generate member would be
        // merged into the included object and handled when that object is expanded.
        if (entry.contains("include")) return Json::array({include(entry, file, depth)});
        if (entry.contains("generate")) return generate(entry, file, depth);
        Json object = entry;
        // Picture children are placed before the hand-written ones, and the pictures member is
        // removed because compiled text spells the set out as children.
        Json children = Json::array();
        if (object.contains("pictures")) {
            children = pictureSet(object["pictures"], file);
            object.erase("pictures");
        }
        if (object.contains("children")) {
            if (!object["children"].is_array())
                throw SourceError(file.string() + ": children of " + nameOf(object) +
                                  " is not a list");
            // Children keep the current depth, since only includes count towards the limit. One
            // child entry may add several objects, as a seats generator does.
            for (const Json& child : object["children"])
                for (Json& made : expand(child, file, depth)) children.push_back(std::move(made));
        }
        // When nothing was produced, the object keeps whatever children member it had, such as an
        // empty list.
        if (!children.empty()) object["children"] = std::move(children);
        return Json::array({object});
    }

private:
    // Used for error messages only, so a missing or non-text name falls back to a general phrase.
    static std::string nameOf(const Json& object) {
        return object.contains("name") && object["name"].is_string()
                   ? "\"" + object["name"].get<std::string>() + "\""
                   : "an object";
    }

    // The members beside "include" replace the included object's own (name, placement).
    Json include(const Json& entry, const fs::path& file, int depth) {
        // Roots start at depth 0 and each include expands its file one deeper, so sixteen nested
        // includes pass and the seventeenth throws.
        if (depth >= kMaxIncludeDepth)
            throw SourceError(file.string() + ": includes nest too deep (a file includes itself?)");
        if (!entry["include"].is_string())
            throw SourceError(file.string() + ": include is not a file name");
        // The path is relative to the file holding the include, not to the screens folder. From
        // assets/screens/Menu/Menu.json, "../Shared/Seat.json" becomes
        // assets/screens/Shared/Seat.json.
        const fs::path target =
            (file.parent_path() / entry["include"].get<std::string>()).lexically_normal();
        // A target above the root gives a relative path starting with "..": with root
        // assets/screens, assets/x.json becomes ../x.json and is refused. The comparison works on
        // path text alone and does not follow symbolic links.
        const fs::path relative = target.lexically_relative(root_);
        if (relative.empty() || *relative.begin() == "..")
            throw SourceError(file.string() + ": include " + target.string() +
                              " lies outside the screens folder");
        Json included = readFile(target);
        // Replacement is by whole member: a children list beside the include replaces the file's
        // list instead of adding to it. It happens before expansion, so the replaced values are
        // expanded too, with paths relative to the included file.
        for (const auto& [member, value] : entry.items())
            if (member != "include") included[member] = value;
        Json objects = expand(included, target, depth + 1);
        // The included file may itself be a generator, and one that yields several objects, such
        // as seats, cannot stand in for a single object.
        if (objects.size() != 1)
            throw SourceError(target.string() + ": an included file holds one object");
        return objects[0];
    }

    // A missing rule is looked up as an empty name, so it ends in the same error as an unknown
    // one.
    static TARN::LUDO::LDRuleEnum ruleOf(const Json& entry, const fs::path& file) {
        const std::string name = entry.value("rule", "");
        const auto rule = TARN::LUDO::ParseEnum<TARN::LUDO::LDRuleEnum>(name);
        if (!rule) throw SourceError(file.string() + ": unknown rule \"" + name + "\"");
        return *rule;
    }
    static int seatsOf(const Json& entry, const fs::path& file, TARN::LUDO::LDRuleEnum rule) {
        // A missing count becomes 0 and has to pass the same layout check as a written one.
        const int seats = entry.value("seats", 0);
        if (!TARN::LUDO::LDBoardLayout::IsOffered(rule, seats))
            throw SourceError(file.string() + ": no board of " + std::to_string(seats) +
                              " seats under " + entry.value("rule", ""));
        return seats;
    }

    // The generator's result is returned as it is, without another pass through expand; only seat
    // templates are expanded, because they go through include.
    Json generate(const Json& entry, const fs::path& file, int depth) {
        const std::string kind =
            entry["generate"].is_string() ? entry["generate"].get<std::string>() : "";
        if (kind == "board") {
            const auto rule = ruleOf(entry, file);
            Json board = BoardGenerator::board(rule, seatsOf(entry, file, rule));
            return Json::array({board});
        }
        if (kind == "seats") {
            // One copy of the seat template per seat, named Player<i>, with a table object
            // for each seat beside them.
            const auto rule = ruleOf(entry, file);
            const int seats = seatsOf(entry, file, rule);
            if (!entry.contains("template") || !entry["template"].is_string())
                throw SourceError(file.string() + ": seats needs a template file");
            Json made = Json::array();
            for (int i = 0; i < seats; ++i) {
                // A made-up include entry reuses the merging in include, so the name and position
                // given here override the template's own. The template path is therefore relative
                // to the file that holds the generator.
                Json seat{{"include", entry["template"]},
                          {"name", "Player" + std::to_string(i)},
                          {"pos", BoardGenerator::seatPosition(i, seats)}};
                made.push_back(include(seat, file, depth));
            }
            // The tables follow all the seats, so four seats give Player0 to Player3 and then
            // Table0 to Table3.
            for (int i = 0; i < seats; ++i) made.push_back({{"name", "Table" + std::to_string(i)}});
            return made;
        }
        throw SourceError(file.string() + ": unknown generator \"" + kind + "\"");
    }

    // Children "0", "1", ... holding an inactive picture each; a nested list is a nested set.
    Json pictureSet(const Json& set, const fs::path& file) {
        if (!set.is_array()) throw SourceError(file.string() + ": pictures is not a list");
        Json children = Json::array();
        for (std::size_t i = 0; i < set.size(); ++i) {
            // The index is the child's name, so reordering the list changes which path shows which
            // picture. A null entry keeps its number as an inactive object without an image: in
            // ["a", null, ["b"]] the nested set is still "2".
            Json child{{"name", std::to_string(i)}, {"active", false}};
            if (set[i].is_string()) {
                child["image"] = {{"picture", set[i]}};
            } else if (set[i].is_array()) {
                // A nested set is itself active, so that activating one of its inactive pictures
                // is enough to show it.
                child["active"] = true;
                child["children"] = pictureSet(set[i], file);
            } else if (!set[i].is_null()) {
                throw SourceError(file.string() +
                                  ": a picture set entry is neither a name nor a list");
            }
            children.push_back(std::move(child));
        }
        return children;
    }

    const fs::path& root_;
    std::set<fs::path>& read_;
};

}  // namespace

std::vector<std::string> ScreenSources::screens() const {
    std::vector<std::string> names;
    // A missing folder means no screens, not an error.
    if (!fs::is_directory(root_)) return names;
    for (const auto& dir : fs::directory_iterator(root_)) {
        const std::string name = dir.path().filename().string();
        if (dir.is_directory() && fs::exists(dir.path() / (name + ".json"))) names.push_back(name);
    }
    // Directory iteration has no fixed order, so sorting makes the result repeatable.
    std::sort(names.begin(), names.end());
    return names;
}

std::string ScreenSources::compile(const std::string& screen) const {
    // The set is mutable state behind a const method: each call discards the previous list, and
    // two threads must not compile on one object. After a throw it holds the files read up to that
    // point.
    read_.clear();
    Expander expander(root_, read_);
    const fs::path file = root_ / screen / (screen + ".json");
    const Json source = expander.readFile(file);
    if (!source.is_object() || !source.contains("roots") || !source["roots"].is_array())
        throw SourceError(file.string() + ": a screen file holds {\"roots\": [...]}");
    Json roots = Json::array();
    for (const Json& root : source["roots"])
        for (Json& made : expander.expand(root, file, 0)) roots.push_back(std::move(made));
    // The ordered JSON type keeps members in the order they were inserted, so unchanged sources
    // give the same text on every run.
    const Json compiled{{"format", eng::ScreenData::kFormat}, {"screen", screen}, {"roots", roots}};
    return compiled.dump();
}

}  // namespace ludo_assets
