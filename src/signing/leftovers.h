#pragma once
// Files that a pass interrupted between removing the two files of a pair (the program killed, the
// power cut) left alone in the work folder. Such a file's pair has its signed XML in the signed
// folder and the file's own bytes are kept in the originals folder: the pass would have removed
// it, so removing it loses nothing, and it is not shown in red as a pair to generate again.

#include "signing/file_lists.h"
#include "signing/folders.h"

namespace signing {

// Removes every such file among the shown rows of mXml and mPdf; true when one was removed.
bool removerSobras(const ListasAssinatura& listas, const PastasAssinatura& pastas);

} // namespace signing
