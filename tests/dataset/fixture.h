#pragma once
// A fresh database for one suite that is also the main connection, and the messages the
// code under test showed.
#include "core/records/records.h"
#include "forms/testing/recordingpresenter.h"
#include "support/tempdatabase.h"

namespace olvex {

class DatasetDb : public test::TempDatabase {
public:
    DatasetDb() { SetMainConnection(&connection()); }
    ~DatasetDb() { SetMainConnection(nullptr); }
};

// Records every message box while it lives; questions are answered from the queue.
class RecordedMessages : public RecordingPresenter {
public:
    void install() { clear(); }
};

}  // namespace olvex
