// argon2id hashing: round trip, salting, and refusal of wrong or damaged inputs.
#include "auth/passwords.hpp"

#include <gtest/gtest.h>

namespace {

TEST(Passwords, HashVerifiesOnlyTheSamePasswordAndIsSalted) {
    auto first = auth::passwords::hash("correct horse");
    auto second = auth::passwords::hash("correct horse");
    ASSERT_TRUE(first && second);
    EXPECT_TRUE(first->starts_with("$argon2id$"));
    EXPECT_EQ(first->find("correct horse"), std::string::npos);
    EXPECT_NE(*first, *second);
    EXPECT_TRUE(auth::passwords::verify(*first, "correct horse"));
    EXPECT_TRUE(auth::passwords::verify(*second, "correct horse"));
    for (const char* wrong : {"correct hors", "Correct horse", "correct horse ", ""}) {
        EXPECT_FALSE(auth::passwords::verify(*first, wrong)) << wrong;
    }
}

TEST(Passwords, DamagedOrEmptyStoredHashesNeverVerify) {
    auto stored = auth::passwords::hash("secret").value();
    auto damaged = stored;
    damaged.back() = damaged.back() == 'A' ? 'B' : 'A';
    EXPECT_FALSE(auth::passwords::verify(damaged, "secret"));
    EXPECT_FALSE(auth::passwords::verify("", "secret"));
    EXPECT_FALSE(auth::passwords::verify("plain-text-secret", "plain-text-secret"));
}

}  // namespace
