#pragma once

#include "desktop/FileType.h"

#include <optional>
#include <vector>

// The group of the program's document types: the one type "Dorvo Display Screen", declared and registered
// with the framework once, at start-up, before the application object exists.
namespace FileTypeGroup1 {

// The group's document types, in the order declared; nil until the start-up initialisers make it empty.
extern std::optional<std::vector<framework::Ref<framework::FileType>>> pAllFileTypes;
// The group's one document type; nil until _Initialize.
extern framework::Ref<framework::FileType> pDorvoDisplayScreen;

framework::Ref<framework::FileType> DorvoDisplayScreen();

// Declares the type, adds it to the group and registers it.
void _Initialize();

} // namespace FileTypeGroup1
