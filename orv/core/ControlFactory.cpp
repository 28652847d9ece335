/*
 * A process-wide registry from control class names to factory functions, each with a bit mask of
 * the scopes it may be made in. Register adds a name once under a mutex. Make looks the name up,
 * checks the caller's scope bit, then calls the factory with the lock released.
 */
#include "orv/ControlFactory.h"

#include <map>
#include <mutex>
#include <string>

#include "orv/MObject.h"

namespace Orv {

namespace {

struct Entry {
    unsigned scopes = 0;
    ControlFactoryFn factory = nullptr;
};

struct Registry {
    std::mutex lock;
    // std::less<> lets find take a wstring_view without building a wstring.
    std::map<std::wstring, Entry, std::less<>> entries;
};

// Created on first use, so registrars running during static initialisation find it ready.
Registry& TheRegistry() {
    static Registry registry;
    return registry;
}

ControlFactoryFn Find(unsigned scope, const wchar_t* className) {
    if (!className || !*className) return nullptr;
    Registry& r = TheRegistry();
    std::lock_guard lock(r.lock);
    auto it = r.entries.find(std::wstring_view(className));
    if (it == r.entries.end() || !(it->second.scopes & scope)) return nullptr;
    return it->second.factory;
}

}  // namespace

// Null or empty names and null factories are rejected. The first registration of a name wins, and
// a duplicate returns false.
bool ControlRegistry::Register(const wchar_t* className, unsigned scopes, ControlFactoryFn factory) {
    if (!className || !*className || !factory) return false;
    Registry& r = TheRegistry();
    std::lock_guard lock(r.lock);
    return r.entries.emplace(className, Entry{scopes, factory}).second;
}

MadeControl ControlRegistry::Make(unsigned scope, const wchar_t* className, const ControlArgs& args) {
    const ControlFactoryFn factory = Find(scope, className);
    if (!factory) return {};
    // Find has already released the lock, so a factory may use the registry itself.
    MadeControl made = factory(args);
    // A factory that failed half-way must not hand over an object nobody can reach as a control.
    if (!made.owner || !made.control) return {};
    return made;
}

bool ControlRegistry::IsRegistered(unsigned scope, const wchar_t* className) {
    return Find(scope, className) != nullptr;
}

}  // namespace Orv
