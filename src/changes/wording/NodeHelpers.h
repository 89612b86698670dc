#pragma once

// The node operations of the change detection, for callers that use most of them.
#include "changes/wording/ChangeIcons.h"
#include "changes/nodes/IndexedStringList.h"
#include "changes/nodes/NodeIdentity.h"
#include "changes/nodes/NodeQueries.h"
#include "changes/nodes/NodeWalk.h"
#include "changes/nodes/TextCase.h"
#include "changes/wording/Timecode.h"
#include "changes/nodes/UuidDict.h"
