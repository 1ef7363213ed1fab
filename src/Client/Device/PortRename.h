#pragma once

#include "define.h"

class QLineEdit;

// Renames a card port on the processor to the trimmed text of `edit`, as the port pages do: an
// empty name gets a box and the focus, a refused one a box; `port` takes the name once the
// processor has it. True when renamed.
bool renamePort(QLineEdit *edit, NET_SDK::CARD_PORT_INFO &port);
