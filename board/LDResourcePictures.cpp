/*
 * Looks pictures up by walking child indices down from the "Resources" object, and answers with a
 * fallback name when a step or the image is missing.
 */
#include "board/LDResourcePictures.h"

#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Runtime.h"

namespace TARN::LUDO {

eng::GameObject* LDResourcePictures::Find() {
    return eng::Runtime::current().find("Resources");
}

std::string LDResourcePictures::Picture(const eng::GameObject* resource,
                                        std::initializer_list<int> path, std::string fallback) {
    const eng::GameObject* at = resource;
    for (int index : path) {
        // Checked before each descent, so a null resource or a short group ends in the fallback.
        if (at == nullptr || index < 0 || static_cast<std::size_t>(index) >= at->childCount())
            return fallback;
        at = at->child(static_cast<std::size_t>(index));
    }
    const eng::Image* image = at != nullptr ? at->get<eng::Image>() : nullptr;
    return image != nullptr ? image->picture() : fallback;
}

std::string LDResourcePictures::Token(const eng::GameObject* resource, int rule, int colour) {
    static constexpr const char* kFamilies[] = {"india", "china", "germany", "finished"};
    // Only the fallback name is clamped to a known family; the path uses `rule` as given. Rule 1,
    // colour 2 looks up 3/1/2, else "token/china/2".
    const char* family = rule >= 0 && rule < 4 ? kFamilies[rule] : kFamilies[0];
    return Picture(resource, {3, rule, colour},
                   std::string("token/") + family + "/" + std::to_string(colour));
}

}  // namespace TARN::LUDO
