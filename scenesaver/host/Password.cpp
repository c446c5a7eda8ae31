/*
 * Keeps the saver password in the application profile and checks typed passwords against it. New
 * passwords are stored as salted hashes. The older scrambled form is still recognised, and a
 * correct password typed against it is rewritten as a hash. Whether the system asks for a password
 * at all is a separate DWORD in the desktop registry key, read and written here.
 */
#include "host/Password.h"

#include "platform/AppProfile.h"
#include "platform/CrtRandom.h"
#include "platform/PasswordHash.h"
#include "platform/Registry.h"
#include "platform/TextCodec.h"

#include <algorithm>
#include <array>

std::string ScramblePassword(const std::string& password) {
    const size_t length = std::min<size_t>(password.size(), kMaxPasswordLength);
    if (length == 0) {
        return {};
    }
    // The array has 53 bytes and the loop fills only indices 1 to 51, so index 52 stays zero and
    // always ends the copy loop below.
    std::array<unsigned char, kMaxPasswordLength + 2> buffer{};
    buffer[0] = 'x';
    // The fixed seed makes every call draw the same filler sequence, so the same password always
    // yields the same form and the two forms can be compared with ==.
    crt_srand(6143);
    // For a 10-character password, step is 5, so indices 50, 45, …, 5 hold the characters in
    // order. For 20 characters, step is 2 and index 10 is the first multiple past the last
    // character, so index 2 is zero and the stored form is "x" plus one filler byte.
    const size_t step = kMaxPasswordLength / length;
    size_t next = 0;
    for (size_t i = kMaxPasswordLength; i >= 1; --i) {
        if (i % step == 0) {
            // Past the last character the multiples take the terminator's
            // value, zero, which cuts the stored form there.
            buffer[i] =
                next < length
                    ? static_cast<unsigned char>(static_cast<unsigned char>(password[next]) << 2)
                    : 0;
            ++next;
        } else {
            // Filler bytes range from 32 to 125.
            buffer[i] = static_cast<unsigned char>(crt_rand() % 94 + 32);
        }
    }
    std::string stored;
    for (unsigned char byte : buffer) {
        if (byte == 0) {
            break;
        }
        stored.push_back(static_cast<char>(byte));
    }
    return stored;
}

std::string MakeStoredPassword(const QString& password) {
    if (password.isEmpty()) {
        return {};
    }
    return HashPassphrase(password.toStdString());
}

bool PasswordMatches(const QString& typed, const std::string& storedForm) {
    if (IsPassphraseHash(storedForm)) {
        return PassphraseMatches(typed.toStdString(), storedForm);
    }
    // An empty stored value must never match, because ScramblePassword("") is also empty and would
    // otherwise accept an empty typed password.
    return !storedForm.empty() && ScramblePassword(ToWindows1252(typed)) == storedForm;
}

bool CheckStoredPassword(CAppProfile& profile, const QString& typed) {
    const std::string stored = StoredPassword(profile);
    if (!PasswordMatches(typed, stored)) {
        return false;
    }
    if (!IsPassphraseHash(stored)) {
        // The password was right; should the rewrite fail, the old form
        // stays and is tried again next time.
        const std::string hashed = MakeStoredPassword(typed);
        // An empty hash means none could be made. The scrambled form is then kept rather than
        // overwritten with the empty string, which would switch the password off.
        if (!hashed.empty()) {
            StorePassword(profile, hashed);
        }
    }
    return true;
}

std::string StoredPassword(const CAppProfile& profile) {
    return profile.GetProfileString("Password", "Encrypt", "");
}

bool StorePassword(CAppProfile& profile, const std::string& storedForm) {
    return profile.WriteProfileString("Password", "Encrypt", storedForm);
}

namespace {
constexpr const char* kDesktopKey = "Control Panel\\Desktop";
constexpr const char* kUsePassword = "ScreenSaveUsePassword";
} // namespace

bool SystemRequiresSaverPassword() {
    // A missing value, or one that cannot be read, counts as zero.
    return CRegKey(kDesktopKey).QueryDWORD(kUsePassword).value_or(0) != 0;
}

bool SetSystemRequiresSaverPassword(bool on) {
    return CRegKey(kDesktopKey).SetDWORD(kUsePassword, on ? 1 : 0);
}
