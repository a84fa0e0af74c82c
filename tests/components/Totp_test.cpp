// One-time codes: the published test vectors, the otpauth texts and bare
// secrets a user may paste, and the setting stored as an entry's detail,
// also as a reader that knows nothing of it sees that detail.

#include "components/EntryRecord.h"
#include "components/FieldCoding.h"
#include "components/NodeImages.h"
#include "components/NodeKind.h"
#include "components/PasswordTree.h"
#include "components/Totp.h"
#include "components/TreeStore.h"

#include <gtest/gtest.h>

using namespace keyholm;

static void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace {

// RFC 4226 appendix D (HOTP, counters 0 to 9: a one-second period makes the
// time the counter) and RFC 6238 appendix B (TOTP, 30 s, eight digits).
TEST(TotpTest, CodesMatchThePublishedVectors)
{
    const QByteArray sha1 = "12345678901234567890";
    const QByteArray sha256 = "12345678901234567890123456789012";
    const QByteArray sha512 = "1234567890123456789012345678901234567890123456789012345678901234";
    const struct {
        TotpAlgorithm algorithm;
        const QByteArray& key;
        int period;
        int digits;
        qint64 time;
        const char* code;
    } cases[] = {
        { TotpAlgorithm::Sha1, sha1, 1, 6, 0, "755224" },
        { TotpAlgorithm::Sha1, sha1, 1, 6, 1, "287082" },
        { TotpAlgorithm::Sha1, sha1, 1, 6, 2, "359152" },
        { TotpAlgorithm::Sha1, sha1, 1, 6, 3, "969429" },
        { TotpAlgorithm::Sha1, sha1, 1, 6, 4, "338314" },
        { TotpAlgorithm::Sha1, sha1, 1, 6, 5, "254676" },
        { TotpAlgorithm::Sha1, sha1, 1, 6, 6, "287922" },
        { TotpAlgorithm::Sha1, sha1, 1, 6, 7, "162583" },
        { TotpAlgorithm::Sha1, sha1, 1, 6, 8, "399871" },
        { TotpAlgorithm::Sha1, sha1, 1, 6, 9, "520489" },
        { TotpAlgorithm::Sha1, sha1, 30, 8, 59, "94287082" },
        { TotpAlgorithm::Sha256, sha256, 30, 8, 59, "46119246" },
        { TotpAlgorithm::Sha512, sha512, 30, 8, 59, "90693936" },
        { TotpAlgorithm::Sha1, sha1, 30, 8, 1111111109, "07081804" },
        { TotpAlgorithm::Sha256, sha256, 30, 8, 1111111109, "68084774" },
        { TotpAlgorithm::Sha512, sha512, 30, 8, 1111111109, "25091201" },
        { TotpAlgorithm::Sha1, sha1, 30, 8, 1111111111, "14050471" },
        { TotpAlgorithm::Sha256, sha256, 30, 8, 1111111111, "67062674" },
        { TotpAlgorithm::Sha512, sha512, 30, 8, 1111111111, "99943326" },
        { TotpAlgorithm::Sha1, sha1, 30, 8, 1234567890, "89005924" },
        { TotpAlgorithm::Sha256, sha256, 30, 8, 1234567890, "91819424" },
        { TotpAlgorithm::Sha512, sha512, 30, 8, 1234567890, "93441116" },
        { TotpAlgorithm::Sha1, sha1, 30, 8, 2000000000, "69279037" },
        { TotpAlgorithm::Sha256, sha256, 30, 8, 2000000000, "90698825" },
        { TotpAlgorithm::Sha512, sha512, 30, 8, 2000000000, "38618901" },
        { TotpAlgorithm::Sha1, sha1, 30, 8, 20000000000, "65353130" },
        { TotpAlgorithm::Sha256, sha256, 30, 8, 20000000000, "77737706" },
        { TotpAlgorithm::Sha512, sha512, 30, 8, 20000000000, "47863826" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.time);
        SCOPED_TRACE(int(c.algorithm));
        TotpSetting setting;
        setting.secret = c.key;
        setting.algorithm = c.algorithm;
        setting.period = c.period;
        setting.digits = c.digits;
        EXPECT_EQ(setting.CodeAt(c.time), QLatin1String(c.code));
    }
}

TEST(TotpTest, TheCountdownRunsFromThePeriodDownToOne)
{
    TotpSetting setting;
    setting.secret = "12345678901234567890";
    const struct {
        qint64 time;
        int left;
    } cases[] = { { 0, 30 }, { 1, 29 }, { 29, 1 }, { 30, 30 }, { 59, 1 }, { 1111111109, 1 } };
    for (const auto& c : cases)
        EXPECT_EQ(setting.SecondsLeftAt(c.time), c.left) << c.time;
    // The code holds for its whole period and changes with the next one.
    EXPECT_EQ(setting.CodeAt(30), setting.CodeAt(59));
    EXPECT_NE(setting.CodeAt(59), setting.CodeAt(60));
    EXPECT_EQ(GroupedCode("123456"), "123 456");
    EXPECT_EQ(GroupedCode("12345678"), "1234 5678");
}

// RFC 4648 section 10.
TEST(TotpTest, Base32FollowsTheStandard)
{
    const struct {
        const char* bytes;
        const char* text;
    } cases[] = { { "", "" }, { "f", "MY" }, { "fo", "MZXQ" }, { "foo", "MZXW6" }, { "foob", "MZXW6YQ" },
        { "fooba", "MZXW6YTB" }, { "foobar", "MZXW6YTBOI" } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(EncodeBase32(c.bytes), QLatin1String(c.text));
        bool ok = false;
        EXPECT_EQ(DecodeBase32(QString::fromLatin1(c.text).toLower() + "===", &ok), QByteArray(c.bytes));
        EXPECT_TRUE(ok);
    }
    for (const char* bad : { "MZXW1", "MZX", "M", "MZXW6Y", "MZ-XW" }) {
        bool ok = true;
        EXPECT_TRUE(DecodeBase32(QString::fromLatin1(bad), &ok).isEmpty()) << bad;
        EXPECT_FALSE(ok) << bad;
    }
}

TEST(TotpTest, ReadsOtpauthTextsAndBareSecretsAndSaysWhatIsWrong)
{
    // "Hello!" followed by DE AD BE EF.
    const QByteArray hello = QByteArray("Hello!") + QByteArray::fromHex("deadbeef");
    const struct {
        const char* text;
        TotpProblem problem;
        int digits = 6;
        int period = 30;
        TotpAlgorithm algorithm = TotpAlgorithm::Sha1;
        const char* label = "";
        const char* issuer = "";
    } cases[] = {
        { "otpauth://totp/ACME%20Co:john@example.com?secret=JBSWY3DPEHPK3PXP&issuer=ACME%20Co&algorithm=SHA1"
          "&digits=6&period=30",
            TotpProblem::None, 6, 30, TotpAlgorithm::Sha1, "ACME Co:john@example.com", "ACME Co" },
        { "otpauth://totp/x?secret=jbswy3dpehpk3pxp", TotpProblem::None, 6, 30, TotpAlgorithm::Sha1, "x" },
        { "  OTPAUTH://TOTP/x?SECRET=JBSW%20Y3DP%20EHPK%203PXP&Algorithm=sha-256&Digits=8&Period=60 ",
            TotpProblem::None, 8, 60, TotpAlgorithm::Sha256, "x" },
        { "otpauth://totp/?secret=JBSWY3DPEHPK3PXP&algorithm=SHA512&digits=7", TotpProblem::None, 7, 30,
            TotpAlgorithm::Sha512 },
        { "jbsw y3dp ehpk 3pxp", TotpProblem::None },
        { " JBSWY3DPEHPK3PXP==== ", TotpProblem::None },
        { "JBSWY3DPEHPK3PX1", TotpProblem::BadSecret },
        { "JBSWY3DPEHPK3PXP8", TotpProblem::BadSecret },
        { "JBSWY3", TotpProblem::BadSecret },
        { "https://example.com/", TotpProblem::BadSecret },
        { "otpauth://totp/x?secret=JBSWY3DP!", TotpProblem::BadSecret },
        { "otpauth://totp/x?secret=JBSWY3DPEHPK3PXP&algorithm=MD5", TotpProblem::BadAlgorithm },
        { "otpauth://totp/x?secret=JBSWY3DPEHPK3PXP&digits=5", TotpProblem::BadDigits },
        { "otpauth://totp/x?secret=JBSWY3DPEHPK3PXP&digits=9", TotpProblem::BadDigits },
        { "otpauth://totp/x?secret=JBSWY3DPEHPK3PXP&digits=six", TotpProblem::BadDigits },
        { "otpauth://totp/x?secret=JBSWY3DPEHPK3PXP&period=0", TotpProblem::BadPeriod },
        { "otpauth://hotp/x?secret=JBSWY3DPEHPK3PXP&counter=0", TotpProblem::NotTotp },
        { "otpauth://totp/x?issuer=ACME", TotpProblem::NoSecret },
        { "otpauth:totp", TotpProblem::NotAUri },
        { "   ", TotpProblem::Empty },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        TotpReading reading = ReadTotp(QString::fromUtf8(c.text));
        EXPECT_EQ(reading.problem, c.problem);
        if (c.problem != TotpProblem::None) {
            EXPECT_TRUE(reading.setting.secret.isEmpty());
            EXPECT_EQ(TotpProblemText(c.problem).isEmpty(), c.problem == TotpProblem::None);
            continue;
        }
        const TotpSetting& s = reading.setting;
        EXPECT_EQ(s.secret, hello);
        EXPECT_EQ(s.digits, c.digits);
        EXPECT_EQ(s.period, c.period);
        EXPECT_EQ(s.algorithm, c.algorithm);
        EXPECT_EQ(s.label, QString::fromUtf8(c.label));
        EXPECT_EQ(s.issuer, QString::fromUtf8(c.issuer));
        // The stored text reads back to the same setting and is its own form.
        const QString uri = s.Uri();
        EXPECT_TRUE(uri.startsWith("otpauth://totp/"));
        EXPECT_TRUE(uri.contains("secret=JBSWY3DPEHPK3PXP"));
        const TotpReading again = ReadTotp(uri);
        ASSERT_TRUE(again.Ok());
        EXPECT_EQ(again.setting.secret, s.secret);
        EXPECT_EQ(again.setting.label, s.label);
        EXPECT_EQ(again.setting.issuer, s.issuer);
        EXPECT_EQ(again.setting.Uri(), uri);
    }
}

// ---- The setting in the tree ----------------------------------------------------

class TotpStorageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        root_ = tree_.Add(nullptr, QStringLiteral("Root"), QStringLiteral("Base"), NodeImage::RootNot, {});
        category_ = tree_.FindKey(TreeStore::Instance().AddNode(tree_, "Root", "Banque", NodeImage::DirKeyNot, {}));
        ASSERT_NE(category_, nullptr);
    }

    EntryRecord Sample() const
    {
        EntryRecord record;
        record.title = "Compte";
        record.login = "jean";
        record.password = "s3cret";
        record.web = "https://bank.example";
        record.note = "ligne";
        record.totp = Uri;
        record.created = "2025-01-02T03:04:05";
        record.changed = "2025-01-02T03:04:05";
        return record;
    }

    static TreeNode* Detail(const TreeNode* entry, const QString& image)
    {
        for (TreeNode* child : entry->Children())
            if (child->Image() == image)
                return child;
        return nullptr;
    }

    static inline const QString Secret = QStringLiteral("JBSWY3DPEHPK3PXP");
    static inline const QString Uri
        = QStringLiteral("otpauth://totp/Banque:jean?secret=JBSWY3DPEHPK3PXP&algorithm=SHA1&digits=6&period=30");

    PasswordTree tree_;
    TreeNode* root_ = nullptr;
    TreeNode* category_ = nullptr;
};

TEST_F(TotpStorageTest, TheSettingIsACodedMaskedDetailThatSurvivesSaveAndLoad)
{
    TreeNode* entry = Sample().Write(tree_, category_);
    ASSERT_NE(entry, nullptr);
    const TreeNode* detail = Detail(entry, NodeImage::Totp);
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(detail->SelectedImage(), NodeImage::Totp);
    EXPECT_EQ(detail->Text(), QString(Secret.size(), '*'));
    EXPECT_FALSE(detail->Tag().contains(Secret));
    EXPECT_EQ(DecodeField(detail->Tag()), Uri);

    const QByteArray buffer = TreeStore::Instance().SaveTree(tree_);
    EXPECT_FALSE(buffer.contains(Secret.toLatin1()));
    EXPECT_FALSE(buffer.contains(QByteArray(reinterpret_cast<const char*>(Secret.utf16()), Secret.size() * 2)));
    PasswordTree loaded;
    ASSERT_TRUE(TreeStore::Instance().LoadTree(loaded, buffer));
    TreeNode* again = loaded.FindKey(entry->Key());
    ASSERT_NE(again, nullptr);
    EntryRecord read = EntryRecord::Read(loaded, again);
    EXPECT_EQ(read.totp, Uri);
    EXPECT_TRUE(read.SameFields(Sample()));

    // A change that keeps the setting keeps it; one that drops it drops it.
    EntryRecord changed = read;
    changed.title = "Livret";
    ASSERT_TRUE(changed.Rewrite(loaded, again));
    EXPECT_EQ(EntryRecord::Read(loaded, again).totp, Uri);
    changed.totp.clear();
    EXPECT_FALSE(changed.SameFields(read));
    ASSERT_TRUE(changed.Rewrite(loaded, again));
    EXPECT_EQ(Detail(again, NodeImage::Totp), nullptr);
    // Searches never look into it.
    EXPECT_EQ(TreeStore::Instance().SearchText(tree_, "Root", "*", true, Qt::CaseSensitive, false)->size(), 0);
}

// A version from before the setting reads its file through the same loader
// and the same kind tests: the loader takes any image key and any tag, and
// the tests by key and by part of a key must see an ordinary detail.
TEST_F(TotpStorageTest, AReaderThatKnowsNothingOfTheSettingSeesAPlainDetail)
{
    TreeNode* entry = Sample().Write(tree_, category_);
    ASSERT_NE(entry, nullptr);
    // A key and a tag that no version knows load as well.
    TreeStore::Instance().AddNode(tree_, entry->Key(), "?", "LaterKind", "opaque]|[tag");
    const QByteArray buffer = TreeStore::Instance().SaveTree(tree_);
    // The format did not change: an older reader checks this version number.
    ASSERT_GE(buffer.size(), 8);
    EXPECT_EQ(quint8(buffer[6]) | quint8(buffer[7]) << 8, 1);
    EXPECT_EQ(TreeStore::FormatVersion, 1);

    PasswordTree loaded;
    ASSERT_TRUE(TreeStore::Instance().LoadTree(loaded, buffer));
    TreeNode* again = loaded.FindKey(entry->Key());
    ASSERT_NE(again, nullptr);
    for (const QString& image : { NodeImage::Totp, QStringLiteral("LaterKind") }) {
        SCOPED_TRACE(image.toStdString());
        const TreeNode* detail = Detail(again, image);
        ASSERT_NE(detail, nullptr);
        EXPECT_EQ(KindOf(detail), NodeKind::Detail);
        EXPECT_EQ(SelectedImageFor(image), image);
        // The window tells kinds apart by parts of their keys.
        for (const char* word : { "Password", "Dir", "Trash", "Info", "Stat", "Option", "Root", "Note", "Date" })
            EXPECT_FALSE(image.contains(QLatin1String(word))) << word;
    }
    EXPECT_EQ(loaded.FindKey(Detail(again, "LaterKind")->Key())->Tag(), "opaque]|[tag");
    // Every field an older reader knows reads as if the setting were not there.
    EntryRecord known = EntryRecord::Read(loaded, again);
    known.totp.clear();
    EntryRecord without = Sample();
    without.totp.clear();
    EXPECT_TRUE(known.SameFields(without));
    EXPECT_EQ(TreeStore::Instance().CountNodes(loaded, again, NodeImage::Password, true, false), 0);
}

} // namespace
