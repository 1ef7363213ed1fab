#include "DecLinkLog.h"

Q_LOGGING_CATEGORY(lcDecLink, "tessellon.declink")
