/*
 * Tests UpdateChecker over a scripted HttpClient: how remote and current versions compare, which
 * manifests offer an update and which return none with a fine-level log line, which wrong JSON
 * types raise ArgumentError naming the key, and how a failed request is logged. It also checks
 * that DesktopUrlLauncher accepts only HTTPS addresses with a host.
 */
#include "core/updates/update_checker.h"

#include "core/errors/orvanta_error.h"
#include "core/logging/logger.h"
#include "core/updates/url_launcher.h"
#include "support/await_task.h"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <variant>

using namespace orvanta;
using orvanta::testing::awaitTask;

namespace {

// Answers every GET with the scripted body, or raises the scripted error.
class ScriptedHttpClient final : public HttpClient {
public:
    // Holds either the body to return or the error to raise; get records the requested URL first,
    // so a test can check it even when the request fails.
    std::variant<QByteArray, NetworkError> answer = QByteArray();
    QUrl lastUrl;
    QCoro::Task<QByteArray> get(QUrl url) override {
        lastUrl = url;
        if (auto* error = std::get_if<NetworkError>(&answer)) throw *error;
        auto body = std::get<QByteArray>(answer);
        co_return body;
    }
};

const QUrl manifestUrl(QStringLiteral("https://example.invalid/releases/latest.json"));

// Builds a fresh client and checker per call, with 1.3.9 as the default current version, and waits
// for the result.
std::optional<UpdateInfo> check(const QByteArray& body, const QString& current = QStringLiteral("1.3.9")) {
    ScriptedHttpClient http;
    http.answer = body;
    UpdateChecker checker(http, current, manifestUrl);
    return awaitTask(checker.checkForUpdate());
}

}  // namespace

TEST(UpdateCheckerVersions, ComparesNumbersIgnoringSuffixesAndOneLeadingV) {
    struct Case { const char* remote; const char* current; bool newer; };
    // Parts compare as numbers, so 1.10.0 beats 1.9.9; text after - or + is dropped, so a
    // pre-release equals its release; one lowercase leading v and spaces are allowed, but "vv",
    // "V", two parts, a non-number or empty text never count as newer. A part past 64 bits makes
    // the comparison false either way, while INT64_MAX still parses.
    const Case cases[] = {
        {"v1.4.0", "1.3.9", true},        {"1.10.0", "1.9.9", true},
        {"1.4.0-beta.1", "1.4.0", false}, {"1.4.0", "1.4.0-beta.1", false},
        {"1.4.1", "1.4.0+17", true},      {"1.4", "1.0.0", false},
        {"1.4.0.9", "1.3.9", true},       {"1.4.0.9", "1.4.0", false},
        {"vv1.4.0", "1.0.0", false},      {"V1.4.0", "1.0.0", false},
        {" 1 . 4 . 0 ", "1.3.9", true},   {"2.0.0", "2.0.0", false},
        {"1.3.9", "1.4.0", false},        {"99999999999999999999.0.0", "1.0.0", false},
        {"1.0.0", "99999999999999999999.0.0", false}, {"9223372036854775807.0.0", "1.0.0", true},
        {"1.x.0", "1.0.0", false},        {"", "1.0.0", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.remote) + " vs " + c.current);
        EXPECT_EQ(UpdateChecker::isNewerVersion(QString::fromUtf8(c.remote), QString::fromUtf8(c.current)), c.newer);
    }
    EXPECT_EQ(UpdateChecker::parseSemver("1.4.0.9"), (UpdateChecker::Semver{1, 4, 0}));
    // Adds a leading v only when the text lacks one.
    EXPECT_EQ(versionLabel("2.0.0"), "v2.0.0");
    EXPECT_EQ(versionLabel("v1.4.0"), "v1.4.0");
}

TEST(UpdateCheckerManifest, OffersOnlyANewerReleaseWithADesktopDownload) {
    CapturingLogSink logs;
    // The root level is global, so it is lowered to Fine to capture the skip lines and set back to
    // Info at the end.
    Logging::setRootLevel(LogLevel::Fine);
    const auto info = check(R"({"version":"v1.4.0","release_notes":"<b>Fixes</b>","extra":1,
                               "platforms":{"windows":{"download_url":"https://example.invalid/o.exe"}}})");
    ASSERT_TRUE(info.has_value());
    // Unknown keys are ignored and the release notes pass through unchanged, markup included.
    EXPECT_EQ(*info, (UpdateInfo{"v1.4.0", "<b>Fixes</b>", "https://example.invalid/o.exe"}));
    EXPECT_TRUE(logs.contains(LogLevel::Info, "Update available: v1.4.0 (current: 1.3.9)."));

    struct Case { const char* body; const char* fineLine; };
    // Missing release notes or a null version skip as incomplete, a version that is not newer logs
    // up to date, and a missing platform entry or download URL gives no update; a body that is not
    // JSON, has a stray byte or is empty also gives none, with no log line checked.
    const Case none[] = {
        {R"({"version":"1.4.0","platforms":{"windows":{"download_url":"https://x.invalid"}}})",
         "Incomplete update manifest — skipping."},
        {R"({"version":null,"release_notes":"n","platforms":{}})", "Incomplete update manifest — skipping."},
        {R"({"version":"1.4","release_notes":"n","platforms":{}})", "Current 1.3.9 is up to date (remote: 1.4)."},
        {R"({"version":"1.3.9","release_notes":"n","platforms":{}})",
         "Current 1.3.9 is up to date (remote: 1.3.9)."},
        {R"({"version":"1.4.0","release_notes":"n","platforms":{"linux":{}}})", "No download URL for current platform."},
        {R"({"version":"1.4.0","release_notes":"n","platforms":{"windows":{}}})",
         "No download URL for current platform."},
        {"not json", nullptr},
        {"{\"version\":\"1.4.0\xff\"}", nullptr},
        {"", nullptr},
    };
    for (const auto& c : none) {
        SCOPED_TRACE(c.body);
        logs.clear();
        EXPECT_FALSE(check(c.body).has_value());
        if (c.fineLine) EXPECT_TRUE(logs.contains(LogLevel::Fine, QString::fromUtf8(c.fineLine))) << logs.lines().join("\n").toStdString();
    }
    logs.clear();
    // Trailing text after valid JSON fails parsing and produces exactly one fine line with the
    // generic error prefix.
    check("[1,2]x");
    EXPECT_EQ(logs.lines().size(), 1);
    EXPECT_TRUE(logs.lines().front().startsWith("FINE [UpdateChecker] Update check error: "));
    Logging::setRootLevel(LogLevel::Info);
}

TEST(UpdateCheckerManifest, WrongTypesRaiseArgumentErrorsNamingTheKey) {
    struct Case { const char* body; const char* text; };
    // A key of the wrong type raises an ArgumentError naming that key and the JSON type found,
    // rather than returning none; a top-level array is named "manifest".
    const Case cases[] = {
        {R"({"version":2,"release_notes":"n","platforms":{}})", "version: must be text (value: number)"},
        {R"({"version":"2.0.0","release_notes":[],"platforms":{}})", "release_notes: must be text (value: array)"},
        {R"({"version":"2.0.0","release_notes":"n","platforms":"w"})", "platforms: must be an object (value: string)"},
        {R"({"version":"2.0.0","release_notes":"n","platforms":{"windows":1}})", "windows: must be an object (value: number)"},
        {R"({"version":"2.0.0","release_notes":"n","platforms":{"windows":{"download_url":false}}})",
         "download_url: must be text (value: boolean)"},
        {R"([{"version":"2.0.0"}])", "manifest: must be an object (value: array)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        try {
            check(c.body);
            ADD_FAILURE() << "no error";
        } catch (const ArgumentError& error) {
            EXPECT_EQ(error.text(), QString::fromUtf8(c.text));
        }
    }
}

TEST(UpdateCheckerManifest, AFailedRequestIsLoggedAndGivesNone) {
    CapturingLogSink logs;
    Logging::setRootLevel(LogLevel::Fine);
    ScriptedHttpClient http;
    http.answer = NetworkError("HTTP 500");
    UpdateChecker checker(http, "1.0.0", manifestUrl);
    // The checker catches the request error, logs it at fine level and returns none.
    EXPECT_FALSE(awaitTask(checker.checkForUpdate()).has_value());
    // The request went to the manifest URL given to the checker.
    EXPECT_EQ(http.lastUrl, manifestUrl);
    EXPECT_TRUE(logs.contains(LogLevel::Fine, "Update check failed: HTTP 500"));
    Logging::setRootLevel(LogLevel::Info);
}

TEST(UrlLauncher, OpensOnlyStrictHttpsAddresses) {
    struct Case { const char* address; bool openable; };
    // Only https with a host and no spaces opens, and the scheme is matched regardless of case, so
    // HTTPS passes; http, script, file and data schemes, relative paths, a missing scheme, a
    // leading space and an empty host are refused.
    const Case cases[] = {
        {"https://example.invalid/download/orvanta-2.0.0.exe", true},
        {"https://example.invalid", true},
        {"http://example.invalid/o.exe", false},
        {"javascript:alert(1)", false},
        {"file:///etc/passwd", false},
        {"data:text/html,<b>x</b>", false},
        {"/download/o.exe", false},
        {"example.invalid/o.exe", false},
        {"https://example.invalid/a file.exe", false},
        {" https://example.invalid/o.exe", false},
        {"https:///nohost", false},
        {"HTTPS://example.invalid/o.exe", true},
        {"", false},
    };
    DesktopUrlLauncher launcher;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.address);
        EXPECT_EQ(launcher.canOpen(QString::fromUtf8(c.address)), c.openable);
    }
    // open refuses the same addresses and reports false.
    EXPECT_FALSE(awaitTask(launcher.open("javascript:alert(1)")));
}
