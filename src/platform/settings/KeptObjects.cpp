/*
 * Holds the pointer to the installed set and falls back to a function-local static set, built on
 * the first call that finds none installed.
 */
#include "platform/settings/KeptObjects.h"

namespace chess::platform {
namespace {

KeptObjects*& InstalledSlot() {
    static KeptObjects* installed = nullptr;
    return installed;
}

}  // namespace

KeptObjects& KeptObjects::Current() {
    if (KeptObjects* installed = InstalledSlot()) return *installed;
    static KeptObjects processObjects;
    return processObjects;
}

void KeptObjects::Install(KeptObjects* objects) { InstalledSlot() = objects; }

}  // namespace chess::platform
