#pragma once
// Passwords are kept as salted, deliberately slow hashes (PBKDF2-HMAC-SHA256 from OpenSSL), never as typed. The
// stored form is 32 characters, so it fits the narrowest password field (the lock's STRING(32)): a mark of the
// method, then the salt and the digest in unpadded URL-safe Base64. A stored value without the mark is a password
// kept as typed by an older version; readers still take it, and replace it by its hash at the first chance.

#include <cstddef>
#include <string>
#include <string_view>

namespace data {
struct USERS;
}

namespace engine {

inline constexpr std::string_view PasswordHashMark = "$p1$";
inline constexpr std::size_t PasswordHashSize = 32;

// Whether the stored value is a hash made by HashPassword.
bool IsPasswordHash(std::string_view stored);
// A new salted hash of the text, exactly as given.
std::string HashPassword(std::string_view text);
// Whether the text is the one the stored hash was made of.
bool PasswordHashMatches(std::string_view text, std::string_view stored);

// The lock password as the lock compares it: cut to its field, trailing blanks and letter case left out.
std::string LockPasswordText(std::string_view typed, std::size_t size);
// What the lock keeps of a password set for it.
std::string HashLockPassword(std::string_view typed);
// Whether an entered text opens the lock whose stored value (a hash, or a password kept as typed) is given.
bool LockPasswordMatches(std::string_view entered, std::string_view stored);

// A user's password kept as its hash, in both its fields (the confirmation was checked against it when typed); an
// empty one stays empty. Answers the password as typed when it was hashed now, "" otherwise.
std::string HashUserPassword(data::USERS& user);

} // namespace engine
