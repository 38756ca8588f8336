#pragma once
// The request protocol between a caller and the form it calls on its thread: the caller sets the request, calls,
// and reads the response.

namespace ui {

constexpr int InsertRecord = 1;
constexpr int ChangeRecord = 2;
constexpr int DeleteRecord = 3;
constexpr int SelectRecord = 4; // a list opened as a pick list, a form opened to view
constexpr int RequestCompleted = 1;
constexpr int RequestCancelled = 2;

// The request and response of the current logical thread. A new thread starts with both 0.
int& GlobalRequest();
int& GlobalResponse();
// Set with InsertRecord when the new record starts as a copy of the one in the buffer (a list's Copy button); the
// form takes it when it opens and primes the insert from the buffer instead of a cleared record.
bool& GlobalCopy();

} // namespace ui
