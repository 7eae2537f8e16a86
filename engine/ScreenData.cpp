/*
 * Turns the JSON text of a screen into a ScreenData tree, strictly: an unknown member, a wrong
 * type or a value outside its range rejects the whole screen. ScreenData::parse checks the top
 * level and gives each root to a NodeReader, whose node() reads one object, its parts and, through
 * further readers, its children. Problems travel as BadScreen exceptions that carry the path of
 * the object at fault, and parse turns them into an error text and an empty result. Optional
 * members that are absent leave the defaults of the ScreenNode structures in place.
 */
#include "engine/ScreenData.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

namespace eng {

namespace {

using Json = nlohmann::ordered_json;

// A problem in the file; the message already says where.
struct BadScreen : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Reads one object of the tree. node() appends the object's name to path_, so a reader serves a
// single object and each child gets its own, starting from the parent's path. A message then reads
// like "Main/Popup/Ok: text.fontSize is not positive".
class NodeReader {
public:
    explicit NodeReader(std::string path) : path_(std::move(path)) {}

    // Being noreturn, it lets the checks below stand as plain guards: the code after a failed one
    // is not reached.
    [[noreturn]] void fail(const std::string& what) const { throw BadScreen(path_ + ": " + what); }

    // Catches misspelt members, which would otherwise be ignored silently: "colour" in an image
    // fails with the name of both. It also proves that the value is an object, which the lookups
    // by member name after it rely on, so call it first for each object.
    void onlyMembers(const Json& object, std::initializer_list<std::string_view> known,
                     const std::string& where) const {
        if (!object.is_object()) fail(where + " is not an object");
        for (const auto& [member, value] : object.items()) {
            bool listed = false;
            for (std::string_view k : known) listed = listed || member == k;
            if (!listed) fail("unknown member \"" + member + "\" in " + where);
        }
    }
    double number(const Json& value, const std::string& what) const {
        if (!value.is_number()) fail(what + " is not a number");
        return value.get<double>();
    }
    // The check goes by how the number is written: 3 passes, while 3.0 is parsed as floating point
    // and is refused.
    int integer(const Json& value, const std::string& what) const {
        if (!value.is_number_integer()) fail(what + " is not a whole number");
        return value.get<int>();
    }
    bool boolean(const Json& value, const std::string& what) const {
        if (!value.is_boolean()) fail(what + " is not true or false");
        return value.get<bool>();
    }
    std::string text(const Json& value, const std::string& what) const {
        if (!value.is_string()) fail(what + " is not a text");
        return value.get<std::string>();
    }
    // A single number stands for both halves, so "scale": 2 gives {2, 2}, the same as [2, 2].
    Vec2 pair(const Json& value, const std::string& what) const {
        if (value.is_number()) return {value.get<double>(), value.get<double>()};
        if (!value.is_array() || value.size() != 2 || !value[0].is_number() ||
            !value[1].is_number())
            fail(what + " is not a pair of numbers");
        return {value[0].get<double>(), value[1].get<double>()};
    }
    // "#rrggbb", "#rrggbbaa" or [r, g, b] / [r, g, b, a] with channels 0..1.
    Color color(const Json& value, const std::string& what) const {
        if (value.is_string()) {
            const std::string hex = value.get<std::string>();
            // The length is tested first, so hex[0] exists, and the digit test guarantees that
            // std::stoi below gets two hex digits each time.
            if ((hex.size() != 7 && hex.size() != 9) || hex[0] != '#' ||
                hex.find_first_not_of("0123456789abcdefABCDEF", 1) != std::string::npos)
                fail(what + " is not a colour like #rrggbb or #rrggbbaa");
            auto channel = [&hex](std::size_t at) {
                return std::stoi(hex.substr(at, 2), nullptr, 16);
            };
            // Channels start at offsets 1, 3, 5 and 7, after the "#". "#ff800040" gives 255, 128,
            // 0 and alpha 64; without the last pair alpha is 255.
            return Color::bytes(channel(1), channel(3), channel(5),
                                hex.size() == 9 ? channel(7) : 255);
        }
        if (!value.is_array() || value.size() < 3 || value.size() > 4)
            fail(what + " is not a colour");
        // Alpha stays 1 when the list has only three channels.
        float c[4] = {1, 1, 1, 1};
        for (std::size_t i = 0; i < value.size(); ++i)
            c[i] = static_cast<float>(number(value[i], what));
        return {c[0], c[1], c[2], c[3]};
    }

    ScreenNode node(const Json& json) {
        onlyMembers(json,
                    {"name", "active", "anchor", "anchorMin", "anchorMax", "pivot", "pos", "size",
                     "rotation", "scale", "order", "image", "text", "outline", "button", "scroll",
                     "input", "animator", "children"},
                    "the object");
        ScreenNode n;
        // A missing name becomes a null value, which text() refuses, so it needs no check of its
        // own. Until the name is known, messages carry the parent's path.
        n.name = text(json.value("name", Json()), "name");
        // The slash separates names in the paths given to Runtime::find and in path_ here, so a
        // name containing one would be ambiguous.
        if (n.name.empty() || n.name.find('/') != std::string::npos)
            fail("name must be non-empty text without \"/\"");
        path_ += "/" + n.name;
        if (json.contains("active")) n.active = boolean(json["active"], "active");
        readRect(json, n.rect);
        if (json.contains("rotation")) n.rotation = number(json["rotation"], "rotation");
        if (json.contains("scale")) n.scale = pair(json["scale"], "scale");
        if (json.contains("order")) n.drawOrder = integer(json["order"], "order");
        if (json.contains("image")) n.image = image(json["image"]);
        if (json.contains("text")) n.text = textPart(json["text"]);
        if (json.contains("outline")) n.outline = outline(json["outline"]);
        if (json.contains("button")) {
            const Json& b = json["button"];
            onlyMembers(b, {"interactable"}, "button");
            // Made before its members are read, so an empty "button": {} is enough to give the
            // object a button with default settings.
            n.button.emplace();
            if (b.contains("interactable"))
                n.button->interactable = boolean(b["interactable"], "button.interactable");
        }
        if (json.contains("scroll")) n.scroll = scroll(json["scroll"]);
        if (json.contains("input")) n.input = input(json["input"]);
        if (json.contains("animator")) n.animator = animator(json["animator"]);
        if (json.contains("children")) {
            const Json& children = json["children"];
            if (!children.is_array()) fail("children is not a list");
            for (const Json& child : children) {
                // A fresh reader keeps the names of siblings out of each other's paths. The
                // children keep their order in the file.
                NodeReader reader(path_);
                n.children.push_back(reader.node(child));
            }
        }
        return n;
    }

private:
    // "anchor" is short for equal corners: "anchor": 0.5 sets both anchorMin and anchorMax to
    // {0.5, 0.5}. Combining it with either corner is an error, so the result does not depend on
    // which is read last. A corner given alone leaves the other at its default.
    void readRect(const Json& json, ScreenNode::Rect& rect) const {
        if (json.contains("anchor")) {
            if (json.contains("anchorMin") || json.contains("anchorMax"))
                fail("anchor and anchorMin/anchorMax exclude each other");
            rect.anchorMin = rect.anchorMax = pair(json["anchor"], "anchor");
        }
        if (json.contains("anchorMin")) rect.anchorMin = pair(json["anchorMin"], "anchorMin");
        if (json.contains("anchorMax")) rect.anchorMax = pair(json["anchorMax"], "anchorMax");
        if (json.contains("pivot")) rect.pivot = pair(json["pivot"], "pivot");
        if (json.contains("pos")) rect.position = pair(json["pos"], "pos");
        if (json.contains("size")) rect.size = pair(json["size"], "size");
    }
    ScreenNode::ImagePart image(const Json& json) const {
        onlyMembers(json, {"picture", "color", "fill", "fillMethod", "preserveAspect", "raycast"},
                    "image");
        ScreenNode::ImagePart part;
        if (json.contains("picture")) part.picture = text(json["picture"], "image.picture");
        if (json.contains("color")) part.color = color(json["color"], "image.color");
        if (json.contains("fill")) {
            // Both ends of the range are allowed, and the test is made on the double before it is
            // narrowed to float.
            const double fill = number(json["fill"], "image.fill");
            if (fill < 0 || fill > 1) fail("image.fill is outside 0..1");
            part.fill = static_cast<float>(fill);
        }
        if (json.contains("fillMethod")) {
            const std::string method = text(json["fillMethod"], "image.fillMethod");
            if (method == "horizontal")
                part.fillMethod = Image::FillMethod::Horizontal;
            else if (method == "vertical")
                part.fillMethod = Image::FillMethod::Vertical;
            else if (method == "radial")
                part.fillMethod = Image::FillMethod::Radial;
            else
                fail("image.fillMethod is not horizontal, vertical or radial");
        }
        if (json.contains("preserveAspect"))
            part.preserveAspect = boolean(json["preserveAspect"], "image.preserveAspect");
        if (json.contains("raycast"))
            part.raycastTarget = boolean(json["raycast"], "image.raycast");
        return part;
    }
    ScreenNode::TextPart textPart(const Json& json) const {
        onlyMembers(json, {"text", "key", "fontSize", "align", "color"}, "text");
        ScreenNode::TextPart part;
        if (json.contains("text")) part.text = text(json["text"], "text.text");
        if (json.contains("key")) part.key = text(json["key"], "text.key");
        if (json.contains("fontSize")) {
            part.fontSize = integer(json["fontSize"], "text.fontSize");
            // Zero is refused as well, unlike input.limit, where only negative values fail.
            if (part.fontSize <= 0) fail("text.fontSize is not positive");
        }
        if (json.contains("align")) {
            const std::string align = text(json["align"], "text.align");
            if (align == "left")
                part.align = Text::Align::Left;
            else if (align == "center")
                part.align = Text::Align::Center;
            else if (align == "right")
                part.align = Text::Align::Right;
            else
                fail("text.align is not left, center or right");
        }
        if (json.contains("color")) part.color = color(json["color"], "text.color");
        return part;
    }
    ScreenNode::OutlinePart outline(const Json& json) const {
        onlyMembers(json, {"color", "distance"}, "outline");
        ScreenNode::OutlinePart part;
        if (json.contains("color")) part.color = color(json["color"], "outline.color");
        if (json.contains("distance")) part.distance = pair(json["distance"], "outline.distance");
        return part;
    }
    ScreenNode::ScrollPart scroll(const Json& json) const {
        onlyMembers(json, {"content", "horizontal", "vertical"}, "scroll");
        ScreenNode::ScrollPart part;
        // The one required member here: if it is missing, text() fails on the null default. The
        // name is only stored, not looked up among the objects.
        part.content = text(json.value("content", Json()), "scroll.content");
        if (json.contains("horizontal"))
            part.horizontal = boolean(json["horizontal"], "scroll.horizontal");
        if (json.contains("vertical")) part.vertical = boolean(json["vertical"], "scroll.vertical");
        return part;
    }
    ScreenNode::InputPart input(const Json& json) const {
        onlyMembers(json, {"text", "limit", "interactable"}, "input");
        ScreenNode::InputPart part;
        if (json.contains("text")) part.text = text(json["text"], "input.text");
        if (json.contains("limit")) {
            part.characterLimit = integer(json["limit"], "input.limit");
            if (part.characterLimit < 0) fail("input.limit is negative");
        }
        if (json.contains("interactable"))
            part.interactable = boolean(json["interactable"], "input.interactable");
        return part;
    }
    ScreenNode::AnimatorPart animator(const Json& json) const {
        onlyMembers(json, {"bools", "integers"}, "animator");
        ScreenNode::AnimatorPart part;
        if (json.contains("bools")) {
            // items() also walks lists, using the index as the name, so without this test [true]
            // would be taken as a bool called "0".
            if (!json["bools"].is_object()) fail("animator.bools is not an object");
            // The entry's name goes into the message, for instance "animator.bools.open is not
            // true or false".
            for (const auto& [name, value] : json["bools"].items())
                part.bools[name] = boolean(value, "animator.bools." + name);
        }
        if (json.contains("integers")) {
            if (!json["integers"].is_object()) fail("animator.integers is not an object");
            for (const auto& [name, value] : json["integers"].items())
                part.integers[name] = integer(value, "animator.integers." + name);
        }
        return part;
    }

    std::string path_;
};

}  // namespace

std::optional<ScreenData> ScreenData::parse(std::string_view text, std::string& error) {
    // The last argument turns exceptions off, so malformed text comes back as a discarded value
    // instead of a throw.
    const Json json = Json::parse(text, nullptr, false);
    if (json.is_discarded()) {
        error = "not valid JSON";
        return std::nullopt;
    }
    try {
        NodeReader top("screen");
        top.onlyMembers(json, {"format", "screen", "roots"}, "the screen");
        // The presence test must come first: json is const, and operator[] on a const object
        // requires the member to exist. The same holds for the contains() calls in NodeReader.
        if (!json.contains("format") || !json["format"].is_number_integer() ||
            json["format"].get<int>() != kFormat)
            top.fail("format is not " + std::to_string(kFormat));
        ScreenData data;
        data.name = top.text(json.value("screen", Json()), "screen");
        if (!json.contains("roots") || !json["roots"].is_array()) top.fail("roots is not a list");
        for (const Json& root : json["roots"]) {
            // Paths start with the screen's own name from here on; "screen" served only while that
            // name was not yet read.
            NodeReader reader(data.name);
            data.roots.push_back(reader.node(root));
        }
        return data;
    } catch (const BadScreen& bad) {
        // Only on failure is error written; after a success it keeps whatever the caller had in
        // it.
        error = bad.what();
        return std::nullopt;
    }
}

}  // namespace eng
