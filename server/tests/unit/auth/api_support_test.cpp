// E-mail addresses as the auth API accepts them: trimmed, lower-cased, implausible ones refused.
#include "auth/api_support.hpp"

#include <gtest/gtest.h>

namespace {

TEST(NormaliseEmail, TrimsLowerCasesAndRefusesImplausibleAddresses) {
    EXPECT_EQ(auth::support::normalise_email("  Asha.Rao@Clinic.Example "),
              "asha.rao@clinic.example");
    EXPECT_EQ(auth::support::normalise_email("a+tag@b.in"), "a+tag@b.in");
    for (const char* bad :
         {"", "asha", "@clinic.example", "asha@", "asha@clinic", "a@b@c.in", "asha@clinic.example.",
          "as ha@clinic.example", "a@b.in\r\nBcc: x@y.in", "<a@b.in>", "a@b.in,c@d.in"}) {
        EXPECT_FALSE(auth::support::normalise_email(bad)) << bad;
    }
    EXPECT_FALSE(auth::support::normalise_email(std::string(251, 'a') + "@b.in"));
}

}  // namespace
