/*
 * Checks loading of shared libraries by their Windows names: the name is mapped to a file in the
 * program folder, the file is loaded, and exports are looked up in it. The tests copy a prepared
 * module to the mapped path first, because loading accepts absolute paths only. Lookups that fail
 * are collected for reporting instead of throwing.
 */
#include "win/Module.h"
#include "win/Paths.h"

#include "TestEnvironment.h"

#include <QFile>
#include <gtest/gtest.h>

using win::TModule;

TEST(Module, LoadsFromProgramFolderAndReportsMissingExports) {
    // The mapping changes folder, letter case, prefix and suffix: Vaskel.dll becomes libvaskel.so.
    const QString target = TModule::ProgramModulePath(QStringLiteral("Vaskel.dll"));
    EXPECT_EQ(target, testsupport::ProgramFolder() + QStringLiteral("libvaskel.so"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(ORVIK_TEST_MODULE), target));

    TModule module;
    ASSERT_TRUE(module.LoadFromProgramFolder(QStringLiteral("Vaskel.dll"))) << module.ErrorString().toStdString();
    auto present = module.Function<int (*)(int)>("PresentExport");
    ASSERT_NE(present, nullptr);
    EXPECT_EQ(present(20), 41);
    EXPECT_EQ(module.Function<int (*)(int)>("MissingExport"), nullptr);
    EXPECT_EQ(module.Export("MissingExport"), nullptr);
    // The name was asked for twice, through Function and through Export, but is listed once.
    EXPECT_EQ(module.MissingExports(), QStringList{"MissingExport"});
    module.Free();
    EXPECT_FALSE(module.IsLoaded());
    EXPECT_EQ(module.Export("PresentExport"), nullptr);  // nothing is looked up after Free
}

TEST(Module, RefusesRelativeAndMissingFiles) {
    TModule module;
    EXPECT_FALSE(module.Load(QStringLiteral("libvaskel.so")));  // would go through the search path
    EXPECT_FALSE(module.IsLoaded());
    EXPECT_FALSE(module.LoadFromProgramFolder(QStringLiteral("Vaskel.dll")));  // not in this test's folder
    EXPECT_FALSE(module.ErrorString().isEmpty());
    // The file now exists under the mapped name but is no library, so loading must still fail.
    testsupport::WriteProgramFile(QStringLiteral("libvaskel.so"), "not a library");
    EXPECT_FALSE(module.LoadFromProgramFolder(QStringLiteral("Vaskel.dll")));
}

TEST(Module, PreloadedLibraryStaysWithWhoeverLoadsItToo) {
    const QString target = TModule::ProgramModulePath(QStringLiteral("Vaskel.dll"));
    // QFile::copy does not overwrite, so an existing target would make the copy fail.
    QFile::remove(target);
    ASSERT_TRUE(QFile::copy(QStringLiteral(ORVIK_TEST_MODULE), target));

    // The missing and the relative entry must not keep the first one from being usable.
    win::TPreload preload({target, testsupport::ProgramFolder() + QStringLiteral("missing.so"), QStringLiteral("relative.so")});
    TModule module;
    ASSERT_TRUE(module.LoadFromProgramFolder(QStringLiteral("Vaskel.dll"))) << module.ErrorString().toStdString();
    preload.Release();
    preload.Release();  // once is enough
    // The module holds the library open by itself, so its exports still work after the preload has
    // let go.
    auto present = module.Function<int (*)(int)>("PresentExport");
    ASSERT_NE(present, nullptr);
    EXPECT_EQ(present(20), 41);
}
