/*
 * Pins the bytes that network::serialize writes for each account protocol record, and checks that
 * login answers are read defensively. Every Case carries the record's label, a writer, and a
 * rewriter that reads bytes into a fresh default-built record and writes it again. Expected bytes
 * are assembled from the archive_bytes helpers, starting with the record header R. The LoginAnswer
 * tests wrap archive bytes in a compressed packet of label 503 and feed it to
 * tolvek::readLoginAnswer.
 */
#include <functional>
#include <string>
#include <vector>

#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

#include "engine/core/boost_wrapper/Compression.h"
#include "engine/network/network/Serialization.h"
#include "engine/network/network/TcpPacket.h"
#include "game/accounts/AccountTexts.h"
#include "game/accounts/LoginAnswer.h"
#include "game/protocol/AccountUpdateRequest.h"
#include "game/protocol/AccountUpdateResponse.h"
#include "game/protocol/LoginRequest.h"
#include "game/protocol/LoginResponse.h"
#include "game/protocol/LogoffRequest.h"
#include "game/protocol/RegistrationRequest.h"
#include "game/protocol/RegistrationResponse.h"
#include "game/protocol/ResetPasswordRequest.h"
#include "game/protocol/ResetPasswordResponse.h"
#include "game/session/messages/ArchiveBytes.h"

using namespace archive_bytes;
using namespace game_network;

namespace
{

struct Case
{
    std::string name;
    // Read from the record itself, while expectedLabel comes from the table, so a changed label
    // shows up as a mismatch.
    int label;
    int expectedLabel;
    std::function<std::string()> write;
    // Reads the bytes into a fresh record and writes that record again.
    std::function<std::string(const std::string&)> rewrite;
    std::string expected;
};

template <class T>
std::string archiveOf(const T& record)
{
    std::string bytes;
    network::serialize(record, bytes);
    return bytes;
}

template <class T>
Case make(const std::string& name, int expectedLabel, boost::shared_ptr<T> record, const std::string& expected)
{
    // The writer keeps the record alive through the captured shared pointer. The rewriter needs T
    // to be default constructible.
    return Case{name,
                record->label(),
                expectedLabel,
                [record] { return archiveOf(*record); },
                [](const std::string& bytes) {
                    T copy;
                    network::deserialize(bytes, copy);
                    return archiveOf(copy);
                },
                expected};
}

// Every record is the archive's one object, written by reference and untracked.
const std::string R = untrackedRecord();

class AccountMessageBytesTest : public ::testing::TestWithParam<Case>
{
};

TEST_P(AccountMessageBytesTest, WritesTheArchiveLayoutAndReadsItBack)
{
    const Case& row = GetParam();
    EXPECT_EQ(row.expectedLabel, row.label);
    EXPECT_EQ(row.expected, row.write());
    // Rewriting the expected bytes must reproduce them exactly, so no field is lost or reordered
    // on the way back.
    EXPECT_EQ(row.expected, row.rewrite(row.expected));
}

TEST_P(AccountMessageBytesTest, RefusesEveryShortenedArchive)
{
    // Every length from R's size up to one byte short is tried. For LogoffRequest, whose bytes are
    // exactly R, no length is tried.
    const Case& row = GetParam();
    // The bodies start after the header and the class information.
    for (std::size_t size = R.size(); size < row.expected.size(); ++size)
        EXPECT_ANY_THROW(row.rewrite(row.expected.substr(0, size))) << size;
}

// Result codes go out as 32-bit integers, and an unlisted code such as -7 must survive the round
// trip. The last argument names each instantiation after its case, so names must be unique and
// valid gtest identifiers.
INSTANTIATE_TEST_SUITE_P(
    Records, AccountMessageBytesTest,
    ::testing::Values(
        make("LoginRequest", 502, boost::make_shared<LoginRequest>("ana@example.org", "pw 1"),
             R + text("ana@example.org") + text("pw 1")),
        make("LoginResponse", 503, boost::make_shared<LoginResponse>("ana_b", "ana@example.org", ACCOUNT_IN_USE, true),
             R + text("ana_b") + text("ana@example.org") + i32(2) + boolean(true)),
        make("LoginResponseUnknownCode", 503, boost::make_shared<LoginResponse>("", "", LoginResult(-7)),
             R + text("") + text("") + i32(-7) + boolean(false)),
        make("LogoffRequest", 504, boost::make_shared<LogoffRequest>(), R),
        make("RegistrationRequest", 505, boost::make_shared<RegistrationRequest>("ana_b", "ana@example.org", "pw"),
             R + text("ana_b") + text("ana@example.org") + text("pw")),
        make("RegistrationResponse", 506, boost::make_shared<RegistrationResponse>(EMAIL_TAKEN), R + i32(2)),
        // Built in the order name, password, new name, new e-mail, new password;
        // on the wire the new e-mail and password come before the new name.
        make("AccountUpdateRequest", 507,
             boost::make_shared<AccountUpdateRequest>("old_name", "old pw", "new_name", "new@mail.org", "new pw"),
             R + text("old_name") + text("old pw") + text("new@mail.org") + text("new pw") + text("new_name")),
        make("AccountUpdateRequestPasswordOnly", 507,
             boost::make_shared<AccountUpdateRequest>("old_name", "old pw", "", "", "new pw"),
             R + text("old_name") + text("old pw") + text("") + text("new pw") + text("")),
        make("AccountUpdateResponse", 508, boost::make_shared<AccountUpdateResponse>(UPDATE_FAILED), R + i32(4)),
        make("ResetPasswordRequest", 509, boost::make_shared<ResetPasswordRequest>("ana@example.org"),
             R + text("ana@example.org")),
        make("ResetPasswordResponse", 510, boost::make_shared<ResetPasswordResponse>(NO_ACCOUNT_WITH_EMAIL),
             R + i32(1))),
    [](const ::testing::TestParamInfo<Case>& info) { return info.param.name; });

// A packet of label 503 carrying these archive bytes.
boost::shared_ptr<network::TcpPacket> loginPacket(const std::string& archive)
{
    // The archive, compressed at level 9, becomes the payload of a framed text packet.
    std::string payload;
    boost_wrapper::compress(archive, payload, 9);
    auto packet = boost::make_shared<network::TcpPacket>();
    // A framing that fromString rejects fails the expectation here, though the packet is still
    // returned.
    EXPECT_TRUE(packet->fromString("<b>503 0 " + payload + "<e>"));
    return packet;
}

TEST(LoginAnswerTest, AnUnreadableAnswerIsDroppedNotThrown)
{
    // A login answer up to its result code, missing only the final bool.
    const std::string head = R + text("ana_b") + text("ana@example.org") + i32(0);
    // With a proper false byte the same head reads fine, so each case below fails only by what it
    // changes.
    ASSERT_TRUE(tolvek::readLoginAnswer(*loginPacket(head + boolean(false))));
    // A bool byte other than 0 or 1, a cut body, a text over 1 KiB.
    EXPECT_FALSE(tolvek::readLoginAnswer(*loginPacket(head + std::string(1, '\2'))));
    EXPECT_FALSE(tolvek::readLoginAnswer(*loginPacket(head)));
    // The over-long text here is the e-mail field, at 1025 characters.
    EXPECT_FALSE(tolvek::readLoginAnswer(
        *loginPacket(R + text("ana_b") + text(std::string(1025, 'e')) + i32(0) + boolean(false))));
}

TEST(LoginAnswerTest, AnAccountNameNoPlayerCouldBearIsAnUnexpectedError)
{
    for (const std::string& name : {std::string("#FF0000ana"), std::string(""), std::string(65, 'a'),
                                   std::string("ana\nb")})
    {
        // The answer carries success code 0 with such a name and is still read.
        auto answer = tolvek::readLoginAnswer(*loginPacket(R + text(name) + text("a@b.c") + i32(0) + boolean(false)));
        ASSERT_TRUE(answer);
        // loginResultText reports these as the unexpected error instead of success.
        EXPECT_EQ("Unexpected error!", tolvek::loginResultText(answer->result)) << name;
    }
    // A refusal names no account: its empty name is no fault.
    auto refused = tolvek::readLoginAnswer(*loginPacket(R + text("") + text("") + i32(1) + boolean(false)));
    ASSERT_TRUE(refused);
    EXPECT_EQ(NO_MATCH, refused->result);
}

} // namespace
