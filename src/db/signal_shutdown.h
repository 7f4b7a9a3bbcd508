#pragma once

namespace db {

// The Firebird library answers SIGTERM and SIGINT by detaching every database of the process and
// leaves the process running. This refuses that shutdown, so that the program ends itself
// (platform::TerminationSignals) and detaches its databases on the way out.
void leaveSignalsToTheProgram();

} // namespace db
