#include "RunFixture.h"
#include "ScratchFolder.h"
#include "app/App.h"
#include "io/FailPoints.h"
#include "page/dorvodisplayONE.h"
#include "run/Run.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <ostream>
#include <string>

using namespace framework;
using testing_support::ScratchFolder;

namespace {

constexpr char kBundleExecutable[] = "Dorvo Display.app/Contents/MacOS/dorvo-display";
constexpr char kBundleResources[] = "Dorvo Display.app/Contents/Resources";
constexpr char kPageName[] = "dorvo-display ONE.html";

std::filesystem::path InResources(char const* name = kPageName) {
    return std::filesystem::path(kBundleResources) / name;
}

// Markup with bytes that are not valid UTF-8, a NUL and every kind of line end: the loader hands them on
// as they are.
std::string MixedPage() {
    using namespace std::string_literals;
    return "<html>\r\n<body>caf\xe9 \xff\xfe \xc3(\0 \xed\xa0\x80</body>\n</html>\r"s;
}

std::string EmptyPage() {
    return "";
}

// Tens of megabytes of patterned bytes, so that a lost or misplaced block shows.
std::string LargePage() {
    static std::string const page = [] {
        std::string text(24 * 1024 * 1024 + 5, '\0');
        std::uint32_t state = 2024;
        for (auto& byte : text) {
            state = state * 1664525u + 1013904223u;
            byte = static_cast<char>(state >> 24);
        }
        return text;
    }();
    return page;
}

void BundleWithPage(ScratchFolder const& scratch, std::string const& page) {
    scratch.Write(kBundleExecutable, "");
    scratch.Write(InResources(), page);
}

void BundleWithoutResources(ScratchFolder const& scratch, std::string const&) {
    scratch.Write(kBundleExecutable, "");
}

void BundleWithoutPage(ScratchFolder const& scratch, std::string const&) {
    scratch.Write(kBundleExecutable, "");
    scratch.MakeFolder(kBundleResources);
    scratch.Write(InResources("other page.html"), "not this one");
}

// A folder cannot be opened as a text file; a folder stands for any page that cannot be opened, since
// permission bits do not stop the superuser the tests may run as.
void PageIsAFolder(ScratchFolder const& scratch, std::string const&) {
    scratch.Write(kBundleExecutable, "");
    scratch.MakeFolder(InResources());
}

void ResourcesIsAnAlias(ScratchFolder const& scratch, std::string const& page) {
    scratch.Write(kBundleExecutable, "");
    scratch.Write(std::filesystem::path("shared/Real Resources") / kPageName, page);
    scratch.Link(kBundleResources, scratch / "shared/Real Resources");
}

void NoPageBehindAResourcesAlias(ScratchFolder const& scratch, std::string const&) {
    scratch.Write(kBundleExecutable, "");
    scratch.Write("shared/Real Resources/other page.html", "not this one");
    scratch.Link(kBundleResources, scratch / "shared/Real Resources");
}

void PageIsAnAlias(ScratchFolder const& scratch, std::string const& page) {
    scratch.Write(kBundleExecutable, "");
    scratch.Write("shared/page.html", page);
    scratch.Link(InResources(), "../../../shared/page.html");
}

void ExecutableOutsideABundle(ScratchFolder const& scratch, std::string const& page) {
    scratch.Write("tool/bin/dorvo-display", "");
    scratch.Write(std::filesystem::path("tool/Resources") / kPageName, page);
    // Beside the executable itself is the wrong place.
    scratch.Write(std::filesystem::path("tool/bin/Resources") / kPageName, "wrong page");
}

enum class Gives { Page, Empty };

// What a test arms before the first call: a fail point of the loader's path, the passes it lets through
// first, and what it raises: an IOException carrying EIO, or another framework exception.
struct Injected {
    FailPoint* point = nullptr;
    int skip = 0;
    bool raisesIOException = true;
};

constexpr Injected kNothingInjected{};
constexpr Injected kResourcesLookupRaises{.point = &fail::FolderItemChild};
constexpr Injected kPageLookupRaises{.point = &fail::FolderItemChild, .skip = 1};
constexpr Injected kOpenRaises{.point = &fail::OpenAsTextFile};
constexpr Injected kReadAllRaisesIOException{.point = &fail::ReadAll};
constexpr Injected kReadAllRaisesOther{.point = &fail::ReadAll, .raisesIOException = false};
constexpr Injected kCloseRaises{.point = &fail::StreamClose};

struct LoaderCase {
    char const* name;
    void (*layOut)(ScratchFolder const&, std::string const& page);
    std::string (*page)() = MixedPage;
    // Relative to the scratch folder; "" for a run that knows no executable path, or absolute.
    char const* executable = kBundleExecutable;
    bool registerApp = true;
    Injected injected = kNothingInjected;
    // The class of the exception the first call raises; nullptr when it gives text.
    char const* raises = nullptr;
    // A path, relative to the scratch folder, that the exception's message names.
    char const* messageNames = nullptr;
    Gives first = Gives::Empty;
    // What every later call gives, and what permaText holds after the first call.
    Gives later = Gives::Empty;
};

LoaderCase const kLoaderCases[] = {
    {.name = "PageReadWholeBytesUnchanged",
     .layOut = BundleWithPage,
     .first = Gives::Page,
     .later = Gives::Page},
    {.name = "PageOfTensOfMegabytes",
     .layOut = BundleWithPage,
     .page = LargePage,
     .first = Gives::Page,
     .later = Gives::Page},
    {.name = "EmptyPage", .layOut = BundleWithPage, .page = EmptyPage},
    {.name = "NoResourcesFolderIsNoError", .layOut = BundleWithoutResources},
    {.name = "NoPageFileRaisesNamingThePath",
     .layOut = BundleWithoutPage,
     .raises = "NilObjectException",
     .messageNames = "Dorvo Display.app/Contents/Resources/dorvo-display ONE.html"},
    {.name = "PageThatCannotBeOpenedIsNoError", .layOut = PageIsAFolder},
    {.name = "ResourcesFolderAliasIsFollowed",
     .layOut = ResourcesIsAnAlias,
     .first = Gives::Page,
     .later = Gives::Page},
    {.name = "NoPageBehindAResourcesAliasNamesThePathTheAliasLeadsTo",
     .layOut = NoPageBehindAResourcesAlias,
     .raises = "NilObjectException",
     .messageNames = "shared/Real Resources/dorvo-display ONE.html"},
    {.name = "PageFileAliasIsFollowed", .layOut = PageIsAnAlias, .first = Gives::Page, .later = Gives::Page},
    {.name = "ExecutableOutsideABundleLooksBesideItsOwnFolder",
     .layOut = ExecutableOutsideABundle,
     .executable = "tool/bin/dorvo-display",
     .first = Gives::Page,
     .later = Gives::Page},
    {.name = "NoApplicationObject",
     .layOut = BundleWithPage,
     .registerApp = false,
     .raises = "NilObjectException"},
    {.name = "NoExecutableFile", .layOut = BundleWithPage, .executable = "", .raises = "NilObjectException"},
    {.name = "ExecutableInTheRootHasNoSecondParent",
     .layOut = BundleWithPage,
     .executable = "/dorvo-display",
     .raises = "NilObjectException"},
    {.name = "ResourcesLookupRaises",
     .layOut = BundleWithPage,
     .injected = kResourcesLookupRaises,
     .raises = "IOException"},
    {.name = "PageLookupRaises",
     .layOut = BundleWithPage,
     .injected = kPageLookupRaises,
     .raises = "IOException"},
    {.name = "OpenRaises", .layOut = BundleWithPage, .injected = kOpenRaises, .raises = "IOException"},
    {.name = "ReadAllRaisesIOException",
     .layOut = BundleWithPage,
     .injected = kReadAllRaisesIOException,
     .raises = "IOException"},
    {.name = "ReadAllRaisesAnotherException",
     .layOut = BundleWithPage,
     .injected = kReadAllRaisesOther,
     .raises = "RuntimeException"},
    {.name = "CloseRaisesAfterTheTextWasKept",
     .layOut = BundleWithPage,
     .injected = kCloseRaises,
     .raises = "IOException",
     .later = Gives::Page},
};

// A failing row is reported by its name.
void PrintTo(LoaderCase const& row, std::ostream* out) {
    *out << row.name;
}

// Arms the fail point of `injected` for the life of the object.
class Injection {
public:
    explicit Injection(Injected const& injected)
        : m_point(injected.point) {
        if (!m_point)
            return;
        if (injected.raisesIOException)
            m_point->Arm(IOException("injected error", EIO), injected.skip);
        else
            m_point->Arm(RuntimeException("injected failure"), injected.skip);
    }
    ~Injection() {
        if (m_point)
            m_point->Disarm();
    }
    Injection(Injection const&) = delete;
    Injection& operator=(Injection const&) = delete;

    int Fired() const { return m_point ? m_point->Fired() : 0; }

private:
    FailPoint* m_point;
};

class PageLoader : public testing_support::RunFixture {
protected:
    void SetUp() override {
        RunFixture::SetUp();
        dorvodisplayONE::loaded = false;
        dorvodisplayONE::permaText.clear();
    }

    void RegisterApp() { _RuntimeRegisterAppObject(dorvo::App::Record().New()); }

    void SetExecutable(std::string const& executable) {
        if (executable.empty() || executable.front() == '/')
            _RuntimeSetExecutablePath(executable);
        else
            _RuntimeSetExecutablePath((m_scratch / executable).string());
    }

    ScratchFolder m_scratch;
};

class PageLoaderCases : public PageLoader, public ::testing::WithParamInterface<LoaderCase> {};

// Every later call is made with the file lookups and the open armed to raise: a later call that touched
// the file system would raise, and the points would count it.
TEST_P(PageLoaderCases, FirstCallThenLaterCalls) {
    auto const& row = GetParam();
    auto const page = row.page();
    row.layOut(m_scratch, page);
    SetExecutable(row.executable);
    if (row.registerApp)
        RegisterApp();

    framework::SharedText text;
    {
        Injection injection(row.injected);
        if (row.raises) {
            try {
                dorvodisplayONE::dorvodisplayONE();
                ADD_FAILURE() << "the first call raised nothing";
            } catch (RuntimeException const& raised) {
                EXPECT_EQ(raised.GetClass().Name(), row.raises) << raised.Message();
                if (row.messageNames) {
                    EXPECT_NE(raised.Message().find((m_scratch / row.messageNames).string()),
                              std::string::npos)
                        << raised.Message();
                }
            }
        } else {
            text = dorvodisplayONE::dorvodisplayONE();
            EXPECT_EQ(text.size(), row.first == Gives::Page ? page.size() : 0);
            EXPECT_TRUE(text == (row.first == Gives::Page ? page : std::string()));
        }
        EXPECT_EQ(injection.Fired(), row.injected.point ? 1 : 0);
    }
    EXPECT_TRUE(dorvodisplayONE::loaded);
    auto const& kept = row.later == Gives::Page ? page : std::string();
    EXPECT_TRUE(dorvodisplayONE::permaText == kept);

    ScopedFailPoint lookups(fail::FolderItemChild, IOException("the file system was touched"), 0, 100);
    ScopedFailPoint opens(fail::OpenAsTextFile, IOException("the file system was touched"), 0, 100);
    for (int call = 0; call < 2; ++call) {
        SCOPED_TRACE(call);
        std::string later;
        EXPECT_NO_THROW(later = dorvodisplayONE::dorvodisplayONE());
        EXPECT_TRUE(later == kept) << "gave " << later.size() << " bytes";
    }
    EXPECT_EQ(lookups.Fired(), 0);
    EXPECT_EQ(opens.Fired(), 0);
}

INSTANTIATE_TEST_SUITE_P(, PageLoaderCases, ::testing::ValuesIn(kLoaderCases),
                         [](::testing::TestParamInfo<LoaderCase> const& info) { return info.param.name; });

// What is done to the page file after a first call that read it.
struct Change {
    char const* name;
    void (*apply)(ScratchFolder const&);
};

Change const kChanges[] = {
    {"changed", [](ScratchFolder const& scratch) { scratch.Write(InResources(), "<p>a new page</p>"); }},
    {"moved",
     [](ScratchFolder const& scratch) {
         std::filesystem::rename(scratch / InResources(), scratch / InResources("moved.html"));
     }},
    {"removed", [](ScratchFolder const& scratch) { std::filesystem::remove(scratch / InResources()); }},
};

TEST_F(PageLoader, ThePageIsReadOnceAndWhatBecomesOfTheFileLaterChangesNothing) {
    SetExecutable(kBundleExecutable);
    RegisterApp();
    for (auto const& change : kChanges) {
        SCOPED_TRACE(change.name);
        dorvodisplayONE::loaded = false;
        dorvodisplayONE::permaText.clear();
        std::filesystem::remove_all(m_scratch / kBundleResources);
        BundleWithPage(m_scratch, "<p>the page</p>");

        EXPECT_EQ(dorvodisplayONE::dorvodisplayONE(), "<p>the page</p>");
        change.apply(m_scratch);
        ScopedFailPoint opens(fail::OpenAsTextFile, IOException("the file system was touched"), 0, 100);
        EXPECT_EQ(dorvodisplayONE::dorvodisplayONE(), "<p>the page</p>");
        EXPECT_EQ(opens.Fired(), 0);
    }
}

} // namespace
