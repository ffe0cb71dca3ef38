// The queue of open dialogs and their answers.
#include "engine/dialogs.h"

namespace engine {

// `open` numbers a dialog and queues it, `answer` takes the oldest off and stores a reply under
// its handle, and `poll` hands the stored replies over in answer order.
int Dialogs::open(Open d) {
    d.handle = next_++;
    open_.push_back(d);
    return d.handle;
}

bool Dialogs::answer(int status, const std::string& text) {
    if (open_.empty()) return false;
    Open d = open_.front();
    open_.pop_front();
    answered_.push_back({AsyncReply::Source::dialog, d.handle, status, text});
    return true;
}

void Dialogs::poll(std::vector<AsyncReply>& out) {
    for (AsyncReply& r : answered_) out.push_back(std::move(r));
    answered_.clear();
}

}  // namespace engine
