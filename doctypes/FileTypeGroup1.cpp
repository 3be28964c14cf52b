#include "doctypes/FileTypeGroup1.h"

#include "runtime/Exceptions.h"

namespace FileTypeGroup1 {

using framework::FileType;
using framework::Ref;

std::optional<std::vector<Ref<FileType>>> pAllFileTypes;
Ref<FileType> pDorvoDisplayScreen;

namespace {

// The type as the group holds it; raises before any use of a missing one.
FileType& DeclaredType() {
    if (!pDorvoDisplayScreen)
        throw framework::NilObjectException("The document type Dorvo Display Screen does not exist");
    return *pDorvoDisplayScreen;
}

} // namespace

Ref<FileType> DorvoDisplayScreen() {
    return pDorvoDisplayScreen;
}

void _Initialize() {
    pDorvoDisplayScreen = framework::make<FileType>();

    DeclaredType().SetName("Dorvo Display Screen");
    DeclaredType().SetExtensions("dorvodisplayscreen");
    DeclaredType().SetMacType("");
    DeclaredType().SetMacCreator("");
    DeclaredType().SetMIMEType("text/dorvodisplayscreen");
    DeclaredType().SetImported(true);
    DeclaredType().SetConformsTo("");
    DeclaredType().SetUTI("com.dorvo.display.screen");

    if (!pAllFileTypes)
        throw framework::NilObjectException("The group's list of document types does not exist");
    pAllFileTypes->insert(pAllFileTypes->end(), pDorvoDisplayScreen);

    // Converting the type to text registers it with the framework; the name it gives is not needed.
    Ref<FileType> type = DorvoDisplayScreen();
    if (!type)
        throw framework::NilObjectException("The document type Dorvo Display Screen does not exist");
    type->Operator_Convert();
}

} // namespace FileTypeGroup1
