/*
 * Turns screen data into live game objects. Loading by name finds the text in the runtime's
 * assets, parses it and passes the result on to be instantiated. Both instantiate overloads do
 * their work inside one runtime.build call, where make creates an object, places it, adds its
 * components and then recurses into its children. The size resolved for each object travels down
 * as the parent size of the next level, so parents have to be placed before their children.
 */
#include "engine/ScreenLoader.h"

#include "engine/Animator.h"
#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/InputField.h"
#include "engine/Log.h"
#include "engine/Outline.h"
#include "engine/Runtime.h"
#include "engine/ScreenData.h"
#include "engine/ScrollRect.h"
#include "engine/Text.h"

namespace eng {

namespace {

struct Placement {
    Vec2 centre;
    Vec2 size;
};

// The rectangle of an object whose anchors are fractions of its parent's rectangle
// (centred on the parent's origin) and whose pivot sits `position` away from them.
Placement resolve(const ScreenNode::Rect& rect, Vec2 parentSize) {
    // Maps a 0..1 fraction to an offset from the parent's centre: in a parent 720 wide, 0 gives
    // -360, 0.5 gives 0 and 1 gives 360.
    auto within = [parentSize](Vec2 fraction) {
        return Vec2{(fraction.x - 0.5) * parentSize.x, (fraction.y - 0.5) * parentSize.y};
    };
    const Vec2 low = within(rect.anchorMin);
    const Vec2 high = within(rect.anchorMax);
    // The spread of the anchors is added to the stated size. Anchors 0 and 1 in a 720 wide parent
    // with a size of -40 give 680; when both anchors coincide, the stated size is the whole size.
    const Vec2 size = (high - low) + rect.size;
    const Vec2 reference{low.x + (high.x - low.x) * rect.pivot.x,
                         low.y + (high.y - low.y) * rect.pivot.y};
    const Vec2 pivotAt = reference + rect.position;
    // Steps from the pivot to the centre. With parent width 720, anchors 0, pivot 0, position 20
    // and size 100, the pivot lies at -340 and the centre at -290.
    return {{pivotAt.x + (0.5 - rect.pivot.x) * size.x, pivotAt.y + (0.5 - rect.pivot.y) * size.y},
            size};
}

void addComponents(GameObject& object, const ScreenNode& node) {
    if (node.image) {
        auto* image = object.add<Image>();
        image->setPicture(node.image->picture);
        image->setColor(node.image->color);
        image->setFillAmount(node.image->fill);
        image->setFillMethod(node.image->fillMethod);
        image->setPreserveAspect(node.image->preserveAspect);
        image->setRaycastTarget(node.image->raycastTarget);
    }
    if (node.text) {
        auto* text = object.add<Text>();
        text->setText(node.text->text);
        text->setKey(node.text->key);
        text->setFontSize(node.text->fontSize);
        text->setAlign(node.text->align);
        text->setColor(node.text->color);
    }
    if (node.outline) {
        auto* outline = object.add<Outline>();
        outline->setEffectColor(node.outline->color);
        outline->setEffectDistance(node.outline->distance);
    }
    if (node.button) object.add<Button>()->setInteractable(node.button->interactable);
    if (node.input) {
        auto* input = object.add<InputField>();
        input->setCharacterLimit(static_cast<std::size_t>(node.input->characterLimit));
        input->setText(node.input->text);
        input->setInteractable(node.input->interactable);
    }
    if (node.animator) {
        auto* animator = object.add<Animator>();
        for (const auto& [name, value] : node.animator->bools) animator->setBool(name, value);
        for (const auto& [name, value] : node.animator->integers) animator->setInteger(name, value);
    }
}

// Must run inside runtime.build, as both callers arrange. Recursion is depth first and children
// keep their order in the data.
GameObject* make(Runtime& runtime, const ScreenNode& node, GameObject* parent, Vec2 parentSize) {
    GameObject* object = runtime.createObject(node.name, parent);
    const Placement placement = resolve(node.rect, parentSize);
    Transform& t = object->transform();
    t.setLocalPosition({placement.centre.x, placement.centre.y, 0});
    t.setSize(placement.size);
    t.setLocalEulerAngles({0, 0, node.rotation});
    t.setLocalScale({node.scale.x, node.scale.y, 1});
    object->setDrawOrder(node.drawOrder);
    addComponents(*object, node);
    // Children get the resolved size, since node.rect.size is only a difference when the anchors
    // are spread. Scale and rotation do not enter into it.
    for (const ScreenNode& child : node.children) make(runtime, child, object, placement.size);
    // The content is a descendant, so it exists only now.
    if (node.scroll) {
        // The axes are set before the content because setContent scrolls to the start at once, and
        // that moves the content only along enabled axes.
        auto* scroll = object->add<ScrollRect>();
        scroll->setHorizontal(node.scroll->horizontal);
        scroll->setVertical(node.scroll->vertical);
        GameObject* content = object->findChild(node.scroll->content);
        // A missing content is not fatal: the scroll rect then reports a zero range and ignores
        // moves.
        if (content == nullptr)
            Log::warning("screen object " + node.name + ": no scroll content \"" +
                         node.scroll->content + "\"");
        scroll->setContent(content);
    }
    // Set last: children made under an inactive parent would otherwise wait for no reason.
    object->setActive(node.active);
    return object;
}

}  // namespace

// Parsing finishes before anything is created, so a damaged screen leaves no half-built tree. An
// empty result can also mean a valid screen without roots.
std::vector<GameObject*> ScreenLoader::load(Runtime& runtime, std::string_view screen) {
    const std::string* text = runtime.assets().screen(screen);
    if (text == nullptr) {
        Log::error("screen \"" + std::string(screen) + "\" is not among the loaded assets");
        return {};
    }
    std::string error;
    const std::optional<ScreenData> data = ScreenData::parse(*text, error);
    if (!data) {
        Log::error("screen \"" + std::string(screen) + "\" is damaged: " + error);
        return {};
    }
    return instantiate(runtime, *data);
}

std::vector<GameObject*> ScreenLoader::instantiate(Runtime& runtime, const ScreenData& data,
                                                   GameObject* parent) {
    std::vector<GameObject*> roots;
    // The lambda fills a local by reference, so build has to run it before returning.
    runtime.build([&] {
        const Vec2 size = parent ? parent->transform().size() : kCanvas;
        for (const ScreenNode& node : data.roots)
            roots.push_back(make(runtime, node, parent, size));
    });
    return roots;
}

GameObject* ScreenLoader::instantiate(Runtime& runtime, const ScreenNode& node,
                                      GameObject* parent) {
    GameObject* object = nullptr;
    runtime.build([&] {
        object = make(runtime, node, parent, parent ? parent->transform().size() : kCanvas);
    });
    return object;
}

}  // namespace eng
