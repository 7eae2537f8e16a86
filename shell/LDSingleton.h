#pragma once

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <typeinfo>

#include "engine/Behaviour.h"
#include "engine/Context.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/Runtime.h"

namespace TARN::LUDO {

// A screen object that exists once for the whole run: the first one becomes the instance
// and survives screen changes, a later one destroys itself. T derives from LDSingleton<T>.
template <class T>
class LDSingleton : public eng::Behaviour {
public:
    // The instance; else one found in the open screen; else a new object named after T.
    static T* Instance() {
        if (instance_) return instance_->get();
        if (T* found = eng::Runtime::current().findObjectOfType<T>()) return found;
        return eng::Runtime::current().createObject(TypeName())->template add<T>();
    }

    void awake() override {
        if (instance_ && instance_->get() != this) {
            gameObject()->destroy();
            return;
        }
        instance_ = static_cast<T*>(this);
        runtime().markSurvive(gameObject());
    }

    // The class name without its namespaces.
    static std::string TypeName() {
        int status = 0;
        std::unique_ptr<char, void (*)(void*)> name(
            abi::__cxa_demangle(typeid(T).name(), nullptr, nullptr, &status), std::free);
        std::string text = status == 0 ? name.get() : typeid(T).name();
        const std::size_t colon = text.rfind("::");
        return colon == std::string::npos ? text : text.substr(colon + 2);
    }

private:
    // Each game context has its own.
    static inline eng::PerGame<eng::Handle<T>> instance_;
};

}  // namespace TARN::LUDO
