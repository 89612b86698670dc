#pragma once

// The node operations of the change detection, for callers that use most of them.
#include "changes/ChangeIcons.h"
#include "changes/IndexedStringList.h"
#include "changes/NodeIdentity.h"
#include "changes/NodeQueries.h"
#include "changes/NodeWalk.h"
#include "changes/TextCase.h"
#include "changes/Timecode.h"
#include "changes/UuidDict.h"
