// A lost connection of the session (the server stopped or restarted, the
// network gone) as the program tells it: plainly, and once per action,
// since every later failure of the same action follows from it. Once the
// action is over (the message loop runs again), the next statement
// connects again with the session's login, so that work goes on as soon as
// the server is back; a server still away is told again by the next
// action. A server that restarted while the program was idle is no loss:
// the connection runs the next statement outside a transaction on a new
// session by itself (ado/Connection.h), so what is told here is a server
// still away, or one that went away inside a transaction.
#pragma once

#include <cstdint>
#include <functional>

namespace qvadmin {

// The text that tells the user.
inline constexpr const char* kConnectionLostText =
    "The connection to the server was lost: this action could not be completed.\r\n"
    "The next action connects to the server again. If the server can't be reached yet, please try again later.";

// The text for a lost connection whose server, back again, refuses the
// session's login (its right to log in was revoked, its password changed):
// connecting again with it is of no use.
inline constexpr const char* kLoginRefusedText =
    "The server refused the login of this session: it may no longer log in with it.\r\n"
    "You are no longer connected. Please log in again (File > Establish Database Connection).";

// Whether the shared connection is lost.
bool SessionConnectionLost();

// The text that tells a loss met with the error numbered `number`.
const char* ConnectionLossText(int32_t number);

// For a report made while the shared connection is lost (with the error
// numbered `number`): the first one of an action runs `tell`, which tells
// the user; the later ones of the same action show nothing. Once `tell`
// has returned, arranges that the next action connects again; for a
// refused login, that the session ends once the action is over instead
// (the main window then shows it disconnected), so that the administrator
// logs in again.
void ReportConnectionLoss(int32_t number, const std::function<void()>& tell);

}  // namespace qvadmin
