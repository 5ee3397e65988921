#pragma once
// The window half of "&Snimi": saves the open puzzle's continuation files
// under the busy pointer and names, in one message, any file that kept its
// old content.

namespace kaltis {

class Program;

// Does nothing before the first puzzle is loaded.
void save_progress(Program& p);

}  // namespace kaltis
