/*
 * Reads a LoginResponse from a master packet through readAnswer and applies the client's own
 * limits before any handler uses it.
 */
#include "game/accounts/LoginAnswer.h"

#include "game/accounts/MasterAnswers.h"
#include "game/session/RecordChecks.h"

namespace tolvek
{

boost::shared_ptr<game_network::LoginResponse> readLoginAnswer(const network::TcpPacket& packet)
{
    boost::shared_ptr<game_network::LoginResponse> answer = readAnswer<game_network::LoginResponse>(packet);
    if (!answer)
        return answer;
    // Oversized texts drop the whole answer, which callers treat like an unreadable packet.
    if (answer->userName.size() > MAX_ANSWER_TEXT_BYTES || answer->email.size() > MAX_ANSWER_TEXT_BYTES)
        return boost::shared_ptr<game_network::LoginResponse>();
    // Only successes are rechecked; a refused answer keeps the server's code.
    if (answer->result == game_network::LOGGED_IN && !tolvek_network::isPlayerName(answer->userName))
        answer->result = static_cast<game_network::LoginResult>(UNUSABLE_ACCOUNT);
    return answer;
}

} // namespace tolvek
