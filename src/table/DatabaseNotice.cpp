/*
 * Shows the failed read as a toast from the app's popups.
 */
#include "table/DatabaseNotice.h"

namespace chess {

void SayDatabaseUnread(platform::App& app) {
    app.popups().ShowToast("The players database could not be read.");
}

}  // namespace chess
