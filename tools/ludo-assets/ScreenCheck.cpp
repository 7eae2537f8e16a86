/*
 * Walks a screen's object tree once, building each object's slash-separated path, and reports
 * duplicate paths and unknown pictures on the way. The collected paths then answer whether each
 * looked-up object exists, so that check has to follow the walk.
 */
#include "tools/ludo-assets/ScreenCheck.h"

#include <functional>

#include "engine/ScreenData.h"

namespace ludo_assets {

std::vector<std::string> ScreenCheck::problems(const eng::ScreenData& screen,
                                               const std::set<std::string>& pictures,
                                               const std::vector<std::string>& lookedUp) {
    std::vector<std::string> found;
    std::set<std::string> paths;
    // A std::function, because the lambda has to call itself by name.
    std::function<void(const eng::ScreenNode&, const std::string&)> walk =
        [&](const eng::ScreenNode& node, const std::string& parent) {
            // A root's path is its bare name; a child B of root A becomes A/B.
            const std::string path = parent.empty() ? node.name : parent + "/" + node.name;
            if (!paths.insert(path).second)
                found.push_back(screen.name + ": two objects at " + path);
            // An empty picture name counts as showing no picture.
            if (node.image && !node.image->picture.empty() && !pictures.count(node.image->picture))
                found.push_back(screen.name + ": " + path + " shows picture \"" +
                                node.image->picture + "\", which is not drawn");
            for (const eng::ScreenNode& child : node.children) walk(child, path);
        };
    for (const eng::ScreenNode& root : screen.roots) walk(root, "");
    for (const std::string& path : lookedUp)
        if (!paths.count(path))
            found.push_back(screen.name + ": the game looks up " + path + ", which is missing");
    return found;
}

}  // namespace ludo_assets
