// The endpoint of a binding unit from the deployment settings file, overridden by the
// environment.

#include "soap/endpoint.h"
#include "soaprt/errors.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <unistd.h>

namespace {

class EndpointTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id in the name keeps test processes running at the same time from
        // overwriting each other's file.
        file_ = std::filesystem::temp_directory_path() /
                ("qorda_endpoint_" + std::to_string(::getpid()) + ".conf");
        // The stream is a temporary that closes at the end of the statement, so the file is
        // complete before a test reads it. The spaces around the first URL and the password are
        // deliberate: the URL must lose them and the password must keep them.
        std::ofstream(file_) << "SERVER NAME=demo.db\n"
                                "SOAP URL WSCTe= https://cte.example.test/ICTe \n"
                                "SOAP USER NAME WSCTe=operador\n"
                                "SOAP PASSWORD WSCTe= com espa\xc3\xa7o \n"
                                "SOAP TIMEOUT WSCTe=15\n"
                                "SOAP URL WSNFe=https://nfe.example.test/\n"
                                "SOAP VERIFY PEER WSNFe=0\n";
    }
    void TearDown() override {
        std::filesystem::remove(file_);
        for (const char* v :
             {"QORDA_SOAP_WSCTE_URL", "QORDA_SOAP_WSCTE_PASSWORD", "QORDA_SOAP_WSNFE_TIMEOUT"}) {
            // Environment variables outlive a test within the process, so they are cleared here
            // even when a check has failed.
            unsetenv(v);
        }
    }
    std::filesystem::path file_;
};

TEST_F(EndpointTest, EachUnitReadsItsOwnLinesAndTheEnvironmentWins) {
    auto cte = soap::ReadEndpointSettings("WSCTe", file_);
    EXPECT_EQ(cte.url, "https://cte.example.test/ICTe");
    EXPECT_EQ(cte.userName, "operador");
    EXPECT_EQ(cte.password, " com espa\xc3\xa7o "); // a password is taken as written
    EXPECT_EQ(cte.timeoutSeconds, 15);
    EXPECT_TRUE(cte.verifyPeer);

    const auto nfe = soap::ReadEndpointSettings("WSNFe", file_);
    EXPECT_EQ(nfe.url, "https://nfe.example.test/");
    EXPECT_TRUE(nfe.userName.empty());
    // The file gives this unit no time-out, so 60 is the default.
    EXPECT_EQ(nfe.timeoutSeconds, 60);
    EXPECT_FALSE(nfe.verifyPeer);

    const auto none = soap::ReadEndpointSettings("WSMDFe", file_);
    EXPECT_TRUE(none.url.empty()); // nothing built in
    EXPECT_TRUE(none.verifyPeer);

    setenv("QORDA_SOAP_WSCTE_URL", "http://127.0.0.1:8080/cte", 1);
    setenv("QORDA_SOAP_WSCTE_PASSWORD", "outra", 1);
    cte = soap::ReadEndpointSettings("WSCTe", file_);
    EXPECT_EQ(cte.url, "http://127.0.0.1:8080/cte");
    EXPECT_EQ(cte.password, "outra");
    // The override works per setting: URL and password now come from the environment, while the
    // user name still comes from the file.
    EXPECT_EQ(cte.userName, "operador");
}

TEST_F(EndpointTest, ATimeOutThatIsNotANumberOfSecondsIsRefused) {
    // Zero and negative numbers are refused along with text, and so is 10s, which only starts with
    // a number.
    for (const char* bad : {"abc", "0", "-5", "10s"}) {
        setenv("QORDA_SOAP_WSNFE_TIMEOUT", bad, 1);
        EXPECT_THROW(soap::ReadEndpointSettings("WSNFe", file_), soaprt::ERemotableError) << bad;
    }
}

} // namespace
