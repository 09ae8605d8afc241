#pragma once
// The data layer as one module: named connections, named recordsets and transactions.

#include "kxDatabase.h"
#include "kxRecordset.h"
