/*
 * Turns passwords into salted text hashes and checks typed texts against them. HashPassword draws
 * a salt, derives a digest and writes mark, salt and digest as one string; parse takes that apart,
 * and PasswordHashMatches derives again with the stored salt and compares. The lock functions pass
 * both sides through LockPasswordText first, while HashUserPassword drops trailing blanks but
 * keeps letter case.
 */
#include "common/PasswordHash.h"

#include "data/QvRecords.h"
#include "runtime/FixedText.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <array>
#include <stdexcept>

namespace engine {

namespace {

constexpr std::size_t SaltBytes = 9;    // 12 characters
constexpr std::size_t DigestBytes = 12; // 16 characters
// 4 characters of mark plus 21 bytes / 3 * 4 = 28 characters make 32; changing a size without the
// others stops the build here.
static_assert(PasswordHashMark.size() + (SaltBytes + DigestBytes) / 3 * 4 == PasswordHashSize);
// The hash costs a few tenths of a second, paid once per password typed.
constexpr int Iterations = 600000;
constexpr std::size_t LockEntrySize = 128;   // what the lock's prompt takes
constexpr std::size_t LockPasswordSize = 32; // SysPwd: STRING(32)
constexpr std::string_view Alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

// Groups of three bytes as four characters; the sizes above are multiples of three.
std::string encode(const unsigned char* bytes, std::size_t size) {
    std::string out;
    for (std::size_t i = 0; i + 2 < size; i += 3) {
        // Bytes 0, 0, 1 give the value 1, written as "AAAB".
        const unsigned value = unsigned(bytes[i]) << 16 | unsigned(bytes[i + 1]) << 8 | bytes[i + 2];
        for (int shift = 18; shift >= 0; shift -= 6)
            out += Alphabet[(value >> shift) & 63];
    }
    return out;
}

// False on a wrong length or a character outside Alphabet. Groups before the bad one are already
// written by then, so the output counts only on true.
bool decode(std::string_view text, unsigned char* bytes, std::size_t size) {
    if (text.size() != size / 3 * 4)
        return false;
    for (std::size_t i = 0, o = 0; i < text.size(); i += 4, o += 3) {
        unsigned value = 0;
        for (std::size_t k = 0; k < 4; ++k) {
            const std::size_t at = Alphabet.find(text[i + k]);
            if (at == std::string_view::npos)
                return false;
            value = value << 6 | unsigned(at);
        }
        bytes[o] = static_cast<unsigned char>(value >> 16);
        bytes[o + 1] = static_cast<unsigned char>(value >> 8);
        bytes[o + 2] = static_cast<unsigned char>(value);
    }
    return true;
}

// The iteration count is not part of the stored text: a hash made with another count no longer
// matches, so changing it needs a new mark.
std::array<unsigned char, DigestBytes> derive(std::string_view text, const unsigned char* salt) {
    std::array<unsigned char, DigestBytes> digest{};
    if (PKCS5_PBKDF2_HMAC(text.data(), int(text.size()), salt, int(SaltBytes), Iterations, EVP_sha256(),
                          int(digest.size()), digest.data()) != 1)
        throw std::runtime_error("PBKDF2 failed");
    return digest;
}

struct Stored {
    std::array<unsigned char, SaltBytes> salt{};
    std::array<unsigned char, DigestBytes> digest{};
};

// The length is tested first, so both substr calls stay in range: characters 4 to 15 are the salt,
// 16 to 31 the digest.
bool parse(std::string_view stored, Stored& parts) {
    constexpr std::size_t saltChars = SaltBytes / 3 * 4;
    return stored.size() == PasswordHashSize && stored.starts_with(PasswordHashMark) &&
           decode(stored.substr(PasswordHashMark.size(), saltChars), parts.salt.data(), parts.salt.size()) &&
           decode(stored.substr(PasswordHashMark.size() + saltChars), parts.digest.data(), parts.digest.size());
}

} // namespace

bool IsPasswordHash(std::string_view stored) {
    Stored parts;
    return parse(stored, parts);
}

std::string HashPassword(std::string_view text) {
    std::array<unsigned char, SaltBytes> salt{};
    // A fresh salt makes two hashes of one password differ, so they can't be compared as strings.
    if (RAND_bytes(salt.data(), int(salt.size())) != 1)
        throw std::runtime_error("no random bytes for a password salt");
    const std::array<unsigned char, DigestBytes> digest = derive(text, salt.data());
    return std::string(PasswordHashMark) + encode(salt.data(), salt.size()) + encode(digest.data(), digest.size());
}

bool PasswordHashMatches(std::string_view text, std::string_view stored) {
    Stored parts;
    if (!parse(stored, parts))
        return false;
    const std::array<unsigned char, DigestBytes> made = derive(text, parts.salt.data());
    // Takes the same time wherever the digests differ, unlike memcmp.
    return CRYPTO_memcmp(made.data(), parts.digest.data(), made.size()) == 0;
}

std::string LockPasswordText(std::string_view typed, std::size_t size) {
    return runtime::upper(runtime::clip(runtime::fitUtf8(typed, size)));
}

std::string HashLockPassword(std::string_view typed) {
    return HashPassword(LockPasswordText(typed, LockPasswordSize));
}

bool LockPasswordMatches(std::string_view entered, std::string_view stored) {
    const std::string text = LockPasswordText(entered, LockEntrySize);
    // A stored hash was made from normalised text, so the entry is normalised before either
    // comparison.
    if (IsPasswordHash(stored))
        return PasswordHashMatches(text, stored);
    return text == LockPasswordText(stored, LockPasswordSize);
}

std::string HashUserPassword(data::USERS& user) {
    std::string typed(runtime::clip(runtime::text(user.Password)));
    // Empty values and existing hashes pass through unchanged, so saving a record again does not
    // hash its hash.
    const bool plain = !typed.empty() && !IsPasswordHash(typed);
    const std::string kept = plain ? HashPassword(typed) : typed;
    runtime::setText(user.Password, kept);
    runtime::setText(user.ConfirmPassword, kept);
    return plain ? typed : std::string();
}

} // namespace engine
