#pragma once

#include <functional>
#include <map>
#include <memory>
#include <typeindex>

namespace chess::platform {

// Objects that live as long as the app (one per type), created on first use. The running app
// owns the current set, so a new app starts with new objects; a program without an app (a tool)
// uses a set of its own that lasts until the process ends. Reached from the main thread only.
class KeptObjects {
public:
    KeptObjects() = default;
    KeptObjects(const KeptObjects&) = delete;
    KeptObjects& operator=(const KeptObjects&) = delete;

    // The set of the running app, or the process's own set when no app runs.
    static KeptObjects& Current();
    // Makes `objects` current until it is uninstalled again (the app does this).
    static void Install(KeptObjects* objects);

    template <class T>
    T& Keep(std::unique_ptr<T> object) {
        T& ref = *object;
        objects_[std::type_index(typeid(T))] = std::shared_ptr<void>(std::move(object));
        return ref;
    }
    template <class T>
    T* Find() const {
        auto it = objects_.find(std::type_index(typeid(T)));
        return it == objects_.end() ? nullptr : static_cast<T*>(it->second.get());
    }
    // The kept T, made by `make` when there is none yet.
    template <class T>
    T& Get(const std::function<std::unique_ptr<T>()>& make) {
        if (T* found = Find<T>()) return *found;
        return Keep(make());
    }
    // Drops the kept T; the next Get makes a new one.
    template <class T>
    void Drop() {
        objects_.erase(std::type_index(typeid(T)));
    }
    // An object that reaches for another kept one while it goes gets a new one, kept until the
    // next Clear.
    void Clear() {
        auto going = std::move(objects_);
        objects_.clear();
        going.clear();
    }

private:
    std::map<std::type_index, std::shared_ptr<void>> objects_;
};

// The kept T of the current set, made with its default constructor on first use.
template <class T>
T& Kept() {
    return KeptObjects::Current().Get<T>([] { return std::unique_ptr<T>(new T()); });
}

}  // namespace chess::platform
