// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Vantrope developers
#include "Libraries/AWS/SignatureV4.h"

#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <QUrlQuery>

using namespace Vantrope::AWS;
using namespace Qt::StringLiterals;
using Header = SignatureV4::Header;
using QueryItem = SignatureV4::QueryItem;

namespace {

// The key pair and moment of the signing examples Amazon publishes for S3.
const Credentials kExampleCredentials{u"AKIAIOSFODNN7EXAMPLE"_s,
                                      u"wJalrXUtnFEMI/K7MDENG/bPxRfiCYEXAMPLEKEY"_s};
const QDateTime kExampleTime(QDate(2013, 5, 24), QTime(0, 0), Qt::UTC);

QByteArray headerValue(const QList<Header>& headers, QByteArrayView name)
{
    for (const auto& [key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0) {
            return value;
        }
    }
    return {};
}

// botocore, Amazon's own Python signer, presigning the same request at the same moment.
const char* kBotocorePresign = R"(
import datetime, json, sys
from unittest import mock
from botocore.auth import S3SigV4QueryAuth
from botocore.awsrequest import AWSRequest
from botocore.credentials import Credentials
args = json.load(sys.stdin)
fixed = datetime.datetime(2013, 5, 24, 0, 0, 0)
class Frozen(datetime.datetime):
    @classmethod
    def utcnow(cls): return fixed
    @classmethod
    def now(cls, tz=None): return fixed
request = AWSRequest(method='GET', url=args['url'])
with mock.patch('botocore.auth.datetime.datetime', Frozen):
    S3SigV4QueryAuth(Credentials(args['key'], args['secret']), 's3', args['region'],
                     expires=args['expires']).add_auth(request)
print(request.url)
)";

} // namespace

class TestSignatureV4 final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Amazon's worked examples, byte for byte.
    void publishedExamples_data()
    {
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QList<QueryItem>>("query");
        QTest::addColumn<QList<Header>>("headers");
        QTest::addColumn<QByteArray>("payload");
        QTest::addColumn<QByteArray>("signedHeaders");
        QTest::addColumn<QByteArray>("signature");

        QTest::newRow("GET object with a range")
            << QByteArray("GET") << u"/test.txt"_s << QList<QueryItem>{}
            << QList<Header>{{"Range", "bytes=0-9"}} << QByteArray()
            << QByteArray("host;range;x-amz-content-sha256;x-amz-date")
            << QByteArray("f0e8bdb87c964420e857bd35b5d6ed310bd44f0170aba48dd91039c6036bdb41");
        QTest::newRow("PUT object with a dollar in the key")
            << QByteArray("PUT") << u"/test$file.text"_s << QList<QueryItem>{}
            << QList<Header>{{"Date", "Fri, 24 May 2013 00:00:00 GMT"},
                             {"x-amz-storage-class", "REDUCED_REDUNDANCY"}}
            << QByteArray("Welcome to Amazon S3.")
            << QByteArray("date;host;x-amz-content-sha256;x-amz-date;x-amz-storage-class")
            << QByteArray("98ad721746da40c64f1a55b78f14c238d841ea1380cd77a1b5971af0ece108bd");
        QTest::newRow("GET bucket lifecycle, a query key without value")
            << QByteArray("GET") << u"/"_s << QList<QueryItem>{{u"lifecycle"_s, QString()}} << QList<Header>{}
            << QByteArray() << QByteArray("host;x-amz-content-sha256;x-amz-date")
            << QByteArray("fea454ca298b7da1c68078a5d1bdbfbbe0d65c699e0f91ac7a200a0136783543");
        QTest::newRow("list objects, query out of order")
            << QByteArray("GET") << u"/"_s << QList<QueryItem>{{u"prefix"_s, u"J"_s}, {u"max-keys"_s, u"2"_s}}
            << QList<Header>{} << QByteArray() << QByteArray("host;x-amz-content-sha256;x-amz-date")
            << QByteArray("34b48302e7b5fa45bde8084f4b7868a86f0a534bc59db6670ed5711ef69dc6f7");
    }

    void publishedExamples()
    {
        QFETCH(QByteArray, method);
        QFETCH(QString, path);
        QFETCH(QList<QueryItem>, query);
        QFETCH(QList<Header>, headers);
        QFETCH(QByteArray, payload);
        QFETCH(QByteArray, signedHeaders);
        QFETCH(QByteArray, signature);

        const SignatureV4 signer(kExampleCredentials, u"us-east-1"_s);
        SignatureV4::Request request{
            method,  "examplebucket.s3.amazonaws.com",
            path,    query,
            headers, QCryptographicHash::hash(payload, QCryptographicHash::Sha256).toHex()};
        const QList<Header> added = signer.authorizationHeaders(request, kExampleTime);
        QCOMPARE(headerValue(added, "x-amz-date"), QByteArray("20130524T000000Z"));
        QCOMPARE(headerValue(added, "x-amz-content-sha256"), request.payloadHash);
        QCOMPARE(headerValue(added, "Authorization"),
                 "AWS4-HMAC-SHA256 Credential=AKIAIOSFODNN7EXAMPLE/20130524/us-east-1/s3/aws4_request, "
                 "SignedHeaders=" +
                     signedHeaders + ", Signature=" + signature);
        QVERIFY(!headerValue(added, "Authorization").contains(kExampleCredentials.secretAccessKey.toUtf8()));
    }

    void publishedPresignedLink()
    {
        const SignatureV4 signer(kExampleCredentials, u"us-east-1"_s);
        const QList<QueryItem> query =
            signer.presignedQuery({"GET", "examplebucket.s3.amazonaws.com", u"/test.txt"_s, {}, {}, {}},
                                  std::chrono::hours(24), kExampleTime);
        QCOMPARE(
            SignatureV4::encodedTarget(u"/test.txt"_s, query),
            QByteArray("/test.txt?X-Amz-Algorithm=AWS4-HMAC-SHA256&X-Amz-Credential=AKIAIOSFODNN7EXAMPLE%"
                       "2F20130524%2F"
                       "us-east-1%2Fs3%2Faws4_request&X-Amz-Date=20130524T000000Z&X-Amz-Expires=86400&"
                       "X-Amz-Signature=aeeed9bbccd4d02ee5c0109b86d86835f995330da4c265957d157751f604d404&"
                       "X-Amz-SignedHeaders=host"));
    }

    void encoding_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("keepSlash");
        QTest::addColumn<QByteArray>("encoded");
        QTest::newRow("unreserved stay") << u"Az09-_.~"_s << false << QByteArray("Az09-_.~");
        QTest::newRow("space is %20, never +") << u"a b+c"_s << true << QByteArray("a%20b%2Bc");
        QTest::newRow("slash kept in a path")
            << u"/Vantrope/x/y.png"_s << true << QByteArray("/Vantrope/x/y.png");
        QTest::newRow("slash encoded in a value") << u"a/b"_s << false << QByteArray("a%2Fb");
        QTest::newRow("UTF-8, upper-case hex")
            << u"Ünïcødé €"_s << true << QByteArray("%C3%9Cn%C3%AFc%C3%B8d%C3%A9%20%E2%82%AC");
        QTest::newRow("sub-delimiters")
            << u"$&'()*,;=:@!"_s << true << QByteArray("%24%26%27%28%29%2A%2C%3B%3D%3A%40%21");
    }

    void encoding()
    {
        QFETCH(QString, text);
        QFETCH(bool, keepSlash);
        QFETCH(QByteArray, encoded);
        QCOMPARE(SignatureV4::uriEncode(text, keepSlash), encoded);
    }

    void lifetimeIsClamped_data()
    {
        QTest::addColumn<qint64>("asked");
        QTest::addColumn<QString>("expires");
        QTest::newRow("a week is the most") << qint64(604800 * 2) << u"604800"_s;
        QTest::newRow("zero becomes a second") << qint64(0) << u"1"_s;
        QTest::newRow("ten minutes") << qint64(600) << u"600"_s;
    }

    void lifetimeIsClamped()
    {
        QFETCH(qint64, asked);
        QFETCH(QString, expires);
        const SignatureV4 signer(kExampleCredentials, u"eu-west-1"_s);
        const auto query = signer.presignedQuery({"GET", "h", u"/k"_s, {}, {}, {}},
                                                 std::chrono::seconds(asked), kExampleTime);
        const auto found = std::find_if(query.cbegin(), query.cend(), [](const QueryItem& item) {
            return item.first == u"X-Amz-Expires"_s;
        });
        QVERIFY(found != query.cend());
        QCOMPARE(found->second, expires);
    }

    // Keys as people name files, on Amazon and on S3-compatible servers with a port and path-style
    // addressing, presigned by us and by botocore at the same moment.
    void presignedLinksMatchBotocore_data()
    {
        QTest::addColumn<QString>("scheme");
        QTest::addColumn<QByteArray>("host");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("region");
        QTest::addColumn<int>("expires");
        QTest::newRow("Amazon, spaces and a plus")
            << u"https"_s << QByteArray("bucket.s3.eu-central-1.amazonaws.com")
            << u"/Vantrope/1A2B/Holiday photo + notes.zip"_s << u"eu-central-1"_s << 600;
        QTest::newRow("path-style with a port, accents")
            << u"http"_s << QByteArray("127.0.0.1:9000") << u"/my-bucket/Vantrope/Résumé (final).pdf"_s
            << u"us-east-1"_s << 604800;
        QTest::newRow("symbols") << u"https"_s << QByteArray("files.example.org")
                                 << u"/b/a&b=c;d,e@f'g!h*(i).txt"_s << u"auto"_s << 3600;
    }

    void presignedLinksMatchBotocore()
    {
        QFETCH(QString, scheme);
        QFETCH(QByteArray, host);
        QFETCH(QString, path);
        QFETCH(QString, region);
        QFETCH(int, expires);
        const QString python = QStandardPaths::findExecutable(u"python3"_s, {u"/usr/bin"_s});
        QProcess probe;
        probe.start(python, {u"-c"_s, u"import botocore"_s});
        if (python.isEmpty() || !probe.waitForFinished() || probe.exitCode() != 0) {
            QSKIP("python3-botocore is not installed");
        }

        const SignatureV4 signer(kExampleCredentials, region);
        const QByteArray ours = scheme.toLatin1() + "://" + host +
                                SignatureV4::encodedTarget(
                                    path, signer.presignedQuery({"GET", host, path, {}, {}, {}},
                                                                std::chrono::seconds(expires), kExampleTime));

        QProcess botocore;
        botocore.start(python, {u"-c"_s, QString::fromUtf8(kBotocorePresign)});
        const QJsonObject arguments{{u"url"_s, QString::fromLatin1(scheme.toLatin1() + "://" + host +
                                                                   SignatureV4::uriEncode(path, true))},
                                    {u"key"_s, kExampleCredentials.accessKeyId},
                                    {u"secret"_s, kExampleCredentials.secretAccessKey},
                                    {u"region"_s, region},
                                    {u"expires"_s, expires}};
        botocore.write(QJsonDocument(arguments).toJson());
        botocore.closeWriteChannel();
        QVERIFY(botocore.waitForFinished(30000));
        QVERIFY2(botocore.exitCode() == 0, botocore.readAllStandardError().constData());
        const QByteArray theirs = botocore.readAllStandardOutput().trimmed();

        // botocore orders the query as it adds it; the links are the same when the parts are.
        const QUrl ourUrl = QUrl::fromEncoded(ours, QUrl::StrictMode);
        const QUrl theirUrl = QUrl::fromEncoded(theirs, QUrl::StrictMode);
        QCOMPARE(ourUrl.toString(QUrl::RemoveQuery | QUrl::FullyEncoded),
                 theirUrl.toString(QUrl::RemoveQuery | QUrl::FullyEncoded));
        auto sorted = [](const QUrl& url) {
            auto items = QUrlQuery(url).queryItems(QUrl::FullyDecoded);
            std::sort(items.begin(), items.end());
            return items;
        };
        QCOMPARE(sorted(ourUrl), sorted(theirUrl));
    }
};

QTEST_GUILESS_MAIN(TestSignatureV4)
#include "TestSignatureV4.moc"
