#pragma once
// The data layer as one module: named connections, named recordsets and transactions.

#include "core/kxDatabase.h"
#include "core/kxRecordset.h"
