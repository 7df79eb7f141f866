// The reader library's process-wide state: its configuration object and
// its error output.
//
// The configuration is made by the first user and released with the last
// (a count of live users). One made by someone else (a host program that
// uses the library too) is left alone. The library's error output is sent
// to a callback that drops it: the engine writes nothing to the console.
//
// No lock: documents are created and deleted by one thread at a time.
#pragma once

namespace tolvane {

void AcquireReaderGlobals();
void ReleaseReaderGlobals();
// Live users, for tests.
int ReaderGlobalsUsers();
// True while a configuration object exists.
bool ReaderGlobalsExist();

}  // namespace tolvane
