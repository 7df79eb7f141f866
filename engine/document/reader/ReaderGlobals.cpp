/*
 * Counts acquires against releases, so only the first acquire and the last release touch the
 * library's global state.
 */
#include "ReaderGlobals.h"

#include <Error.h>
#include <GlobalParams.h>

#include <memory>

namespace tolvane {

namespace {

int liveUsers = 0;
// Stays false when the first acquire finds globalParams already set, so the last release keeps
// that object.
bool madeByUs = false;

void DropReaderMessage(ErrorCategory, Goffset, const char *) {}

}  // namespace

void AcquireReaderGlobals()
{
    if (liveUsers++ == 0) {
        setErrorCallback(&DropReaderMessage);
        if (!globalParams) {
            globalParams = std::make_unique<GlobalParams>();
            globalParams->setErrQuiet(true);
            madeByUs = true;
        }
    }
}

void ReleaseReaderGlobals()
{
    // An extra release stops here: at -1, the next acquire would miss the zero test and skip
    // setup.
    if (liveUsers <= 0)
        return;
    if (--liveUsers == 0 && madeByUs) {
        globalParams.reset();
        madeByUs = false;
    }
}

int ReaderGlobalsUsers() { return liveUsers; }

bool ReaderGlobalsExist() { return globalParams != nullptr; }

}  // namespace tolvane
