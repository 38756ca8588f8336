#pragma once
// The SMTP exchange of a window's send: it runs on a worker while the sending logical thread waits without holding
// the other windows; on the main thread (no window) it runs in place.

#include "mail/SendMail.h"

namespace engine {

int SendMailOffThread(const MailParams& params);

} // namespace engine
