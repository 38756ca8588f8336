/*
 * Turns four record layouts into compile-time tables for the runtime: field lists, keys and memos,
 * gathered per file in a FileDeclaration. Labels, prefixes, physical names and record sizes are
 * taken from the layouts themselves, so they follow a change there. The field lists are written by
 * hand, so a field added to a layout does not appear here until it is listed. Each declaration is
 * checked by a static_assert directly after it.
 */
#pragma once
// Declarations of the data files the engine's foundations use, over the record layouts of the data dictionary.

#include "data/QvRecords.h"
#include "runtime/FileDeclaration.h"

namespace enginetest {

using runtime::FieldDecl;
using runtime::FileDeclaration;

inline constexpr FieldDecl logFields[] = {
    RT_FIELD(data::QV_LOG, LogDate, String), RT_FIELD(data::QV_LOG, LogTime, String),
    RT_FIELD(data::QV_LOG, LogLabel, String), RT_FIELD(data::QV_LOG, LogData, String)};
// The log is the one declaration that names a driver, and it has no keys; the other three leave
// the driver at the default of FileDeclaration. Designated initializers must follow the order in
// which the members are declared, so a new one cannot simply go at the end.
inline constexpr FileDeclaration LogDeclaration{.label = data::QV_LOG::Facts.label,
                                                .prefix = data::QV_LOG::Facts.prefix,
                                                .driver = runtime::Driver::Ascii,
                                                .physicalName = data::QV_LOG::Facts.physicalName,
                                                .recordSize = sizeof(data::QV_LOG),
                                                .fields = logFields};
// checkDeclaration runs in the compiler, so a declaration it rejects stops the build of a test
// that includes this header instead of failing in a run.
static_assert(runtime::checkDeclaration(LogDeclaration));

inline constexpr FieldDecl configurationFields[] = {RT_FIELD(data::CONFIGURATION, DataType, String),
                                                    RT_FIELD(data::CONFIGURATION, DataValue, String)};
// The key refers to its field by text, so the string DataType has to match the field name in
// configurationFields; renaming the field means changing it here too.
inline constexpr runtime::KeyDecl configurationKeys[] = {
    {"KeyDataType", "Data Type", {"DataType"}, runtime::Key::Primary | runtime::Key::Standard}};
inline constexpr FileDeclaration ConfigurationDeclaration{.label = data::CONFIGURATION::Facts.label,
                                                          .prefix = data::CONFIGURATION::Facts.prefix,
                                                          .physicalName = data::CONFIGURATION::Facts.physicalName,
                                                          .recordSize = sizeof(data::CONFIGURATION),
                                                          .fields = configurationFields,
                                                          .keys = configurationKeys};
static_assert(runtime::checkDeclaration(ConfigurationDeclaration));
// Position of KeyDataType in configurationKeys. A key inserted ahead of it would move it to 1, and
// this number must move along.
inline constexpr int ConfigurationKeyDataType = 0;

// Dates and times are Long here, where the log keeps them as String. The member names are given as
// the layout spells them, WindowExistance included, since RT_FIELD takes them from
// data::SCRIPTING.
inline constexpr FieldDecl scriptingFields[] = {
    RT_FIELD(data::SCRIPTING, ID, Long),
    RT_FIELD(data::SCRIPTING, Sequence, Long),
    RT_FIELD(data::SCRIPTING, Action, String),
    RT_FIELD(data::SCRIPTING, Keystrokes, String),
    RT_FIELD(data::SCRIPTING, SecondsToWait, Long),
    RT_FIELD(data::SCRIPTING, WaitForWindow, String),
    RT_FIELD(data::SCRIPTING, FocusOnWindow, String),
    RT_FIELD(data::SCRIPTING, WindowExistance, String),
    RT_FIELD(data::SCRIPTING, WindowTitleToCheckFor, String),
    RT_FIELD(data::SCRIPTING, IfTimeElapsed, String),
    RT_FIELD(data::SCRIPTING, TimeElapsed, Long),
    RT_FIELD(data::SCRIPTING, NextTaskID, Long),
    RT_FIELD(data::SCRIPTING, NetworkUser, String),
    RT_FIELD(data::SCRIPTING, LastChangeDate, Long),
    RT_FIELD(data::SCRIPTING, LastChangeTime, Long),
    RT_FIELD(data::SCRIPTING, OriginalID, Long),
    RT_FIELD(data::SCRIPTING, EmailID, Long),
    RT_FIELD(data::SCRIPTING, Command, String),
    RT_FIELD(data::SCRIPTING, Path, String),
    RT_FIELD(data::SCRIPTING, DDEType, String),
    RT_FIELD(data::SCRIPTING, DDEApplicationName, String),
    RT_FIELD(data::SCRIPTING, DDEApplicationTopic, String),
    RT_FIELD(data::SCRIPTING, DDELinkItem, String),
    RT_FIELD(data::SCRIPTING, DDECommand, String),
};
// ID and Sequence together form the key, in that order, so the steps of one ID lie next to each
// other: 3/1, 3/2, then 4/1. The flags ask for AutoNumber where the other two keys ask for
// Standard.
inline constexpr runtime::KeyDecl scriptingKeys[] = {
    {"KeyID", "Sequence", {"ID", "Sequence"}, runtime::Key::Primary | runtime::Key::AutoNumber}};
inline constexpr FileDeclaration ScriptingDeclaration{.label = data::SCRIPTING::Facts.label,
                                                      .prefix = data::SCRIPTING::Facts.prefix,
                                                      .physicalName = data::SCRIPTING::Facts.physicalName,
                                                      .recordSize = sizeof(data::SCRIPTING),
                                                      .fields = scriptingFields,
                                                      .keys = scriptingKeys};
static_assert(runtime::checkDeclaration(ScriptingDeclaration));
inline constexpr int ScriptingKeyID = 0;

inline constexpr FieldDecl userFields[] = {RT_FIELD(data::USERS, User, String),
                                           RT_FIELD(data::USERS, Password, String),
                                           RT_FIELD(data::USERS, ConfirmPassword, String),
                                           RT_FIELD(data::USERS, UsePassword, Byte),
                                           RT_FIELD(data::USERS, Security, String),
                                           RT_FIELD(data::USERS, SourcePath, String),
                                           RT_FIELD(data::USERS, Email, String)};
inline constexpr runtime::KeyDecl userKeys[] = {
    {"KeyUser", "User", {"User"}, runtime::Key::Primary | runtime::Key::Standard}};
// Notes is a memo and therefore stands here and not in userFields; its size comes from NotesMemo
// in the layout.
inline constexpr runtime::MemoDecl userMemos[] = {{"Notes", data::USERS::NotesMemo.size}};
inline constexpr FileDeclaration UsersDeclaration{.label = data::USERS::Facts.label,
                                                  .prefix = data::USERS::Facts.prefix,
                                                  .physicalName = data::USERS::Facts.physicalName,
                                                  .recordSize = sizeof(data::USERS),
                                                  .fields = userFields,
                                                  .keys = userKeys,
                                                  .memos = userMemos};
static_assert(runtime::checkDeclaration(UsersDeclaration));
// Like the other key numbers, an index into the file's own key array: 0 is KeyUser, its single
// entry.
inline constexpr int UsersKeyUser = 0;

} // namespace enginetest
