/*
 * Reads the page text once per run from the Resources folder beside the executable's folder, and
 * afterwards hands back the same shared text. The flag is set before reading, so a read that
 * raises or finds nothing is never tried again, and permaText stays as it was.
 */
#include "page/dorvodisplayONE.h"

#include "app/App.h"
#include "io/FolderItem.h"
#include "io/TextInputStream.h"
#include "runtime/Exceptions.h"

namespace dorvodisplayONE {

bool loaded = false;
framework::SharedText permaText;

namespace {

using framework::NilObjectException;
using framework::Ref;

constexpr char kResourcesFolderName[] = "Resources";
constexpr char kPageFileName[] = "dorvo-display ONE.html";

// Hands the reference back unchanged, or raises NilObjectException with `what` as its message when
// it is nil.
template <class T>
Ref<T> Required(Ref<T> item, char const* what) {
    if (!item)
        throw NilObjectException(what);
    return item;
}

// The one attempt of a run. Every reference it takes is released when it returns or raises.
void ReadPage() {
    auto application = Required(::App(), "There is no application object");
    auto executable = Required(application->ExecutableFile(), "The application has no executable file");
    auto executableFolder = Required(executable->Parent(), "The executable's file has no parent folder");
    // For an executable /opt/x/bin/prog, its folder is /opt/x/bin, this is /opt/x, and the page is
    // /opt/x/Resources/dorvo-display ONE.html.
    auto containingFolder = Required(executableFolder->Parent(), "The executable's folder has no parent");
    auto resources = containingFolder->Child(kResourcesFolderName, true);
    // A missing Resources folder or a file that will not open returns quietly; only a missing page
    // file raises.
    if (!resources)
        return;
    auto page = resources->Child(kPageFileName, true);
    if (!page)
        throw NilObjectException("The page file \"" + resources->NativePath() + "/" + kPageFileName +
                                 "\" does not exist");
    auto stream = page->OpenAsTextFile();
    if (!stream)
        return;
    permaText = stream->ReadAll();
    stream->Close();
}

} // namespace

framework::SharedText dorvodisplayONE() {
    if (!loaded) {
        loaded = true;
        ReadPage();
    }
    return permaText;
}

} // namespace dorvodisplayONE
