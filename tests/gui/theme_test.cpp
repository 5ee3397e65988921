// The program's windows under a dark desktop theme look exactly as they do
// without one: each window is pictured by the program started in a process of
// its own (kaltis_theme_probe) under each kind of theme and compared pixel by
// pixel with the picture without a theme; and the text of every label,
// button, option button, frame and list stands out from its background.
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTextStream>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "../support/temp_folder.h"

namespace kaltis {
namespace {

const std::vector<QString> windows{"start", "main", "open", "options", "message"};

class Themes : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        puzzle_ = new testing::TempFolder;
        QFile::copy(QStringLiteral(KALTIS_SAMPLES_DIR "/ukrstenica.pzm"),
                    QString::fromStdString(puzzle_->folder() + "ukrstenica.pzm"));
        QFile::copy(QStringLiteral(KALTIS_SAMPLES_DIR "/ukrstenica.pzd"),
                    QString::fromStdString(puzzle_->folder() + "ukrstenica.pzd"));
    }
    static void TearDownTestSuite() {
        delete puzzle_;
        puzzle_ = nullptr;
    }

    // The pictures of one run of the probe, in a folder of their own.
    QString picture(const QString& mode) {
        testing::TempFolder& out = outputs_[mode];
        QProcess probe;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Neither the user's settings nor the user's folders steer the run.
        env.insert("HOME", QString::fromStdString(out.folder()));
        env.insert("XDG_CONFIG_HOME", QString::fromStdString(out.folder() + "config"));
        env.insert("XDG_DATA_HOME", QString::fromStdString(out.folder() + "data"));
        env.insert("XDG_CACHE_HOME", QString::fromStdString(out.folder() + "cache"));
        env.insert("XDG_STATE_HOME", QString::fromStdString(out.folder() + "state"));
        probe.setProcessEnvironment(env);
        probe.start(KALTIS_THEME_PROBE, {mode, QString::fromStdString(puzzle_->folder() + "ukrstenica.pzm"),
                                         QString::fromStdString(out.folder())});
        EXPECT_TRUE(probe.waitForFinished(60000));
        EXPECT_EQ(probe.exitCode(), 0) << probe.readAllStandardError().toStdString();
        return QString::fromStdString(out.folder());
    }

    static testing::TempFolder* puzzle_;
    std::map<QString, testing::TempFolder> outputs_;
};
testing::TempFolder* Themes::puzzle_ = nullptr;

double luminance(QRgb c) {
    const auto channel = [](int v) {
        const double s = v / 255.0;
        return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(qRed(c)) + 0.7152 * channel(qGreen(c)) + 0.0722 * channel(qBlue(c));
}

double contrast(QRgb a, QRgb b) {
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The contrast of a control's text: its most common colour is taken for the
// background, and the text is the colour that stands out from it most.
double text_contrast(const QImage& image, const QRect& r) {
    std::map<QRgb, int> counts;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) ++counts[image.pixel(x, y) | 0xFF000000u];
    const QRgb background =
        std::max_element(counts.begin(), counts.end(), [](auto& a, auto& b) { return a.second < b.second; })->first;
    double best = 1.0;
    for (const auto& [colour, n] : counts) best = std::max(best, contrast(colour, background));
    return best;
}

TEST_F(Themes, EveryWindowLooksUnderADarkThemeExactlyAsWithoutOne) {
    const QString plain = picture("plain");
    for (const QString mode : {"dark", "dark-style", "dark-later"}) {
        const QString themed = picture(mode);
        for (const QString& window : windows) {
            SCOPED_TRACE((mode + ": " + window).toStdString());
            const QImage expected(plain + window + ".png");
            const QImage seen(themed + window + ".png");
            ASSERT_FALSE(expected.isNull());
            ASSERT_EQ(seen.size(), expected.size());
            int differing = 0;
            for (int y = 0; y < seen.height(); ++y)
                for (int x = 0; x < seen.width(); ++x) differing += seen.pixel(x, y) != expected.pixel(x, y);
            EXPECT_EQ(differing, 0);
        }
    }
}

TEST_F(Themes, TheTextOfEveryControlStandsOutUnderADarkTheme) {
    const QString themed = picture("dark");
    std::map<std::string, int> controls_of_kind;
    for (const QString& window : windows) {
        const QImage image(themed + window + ".png");
        ASSERT_FALSE(image.isNull()) << window.toStdString();
        QFile list(themed + window + ".txt");
        ASSERT_TRUE(list.open(QIODevice::ReadOnly)) << window.toStdString();
        QTextStream in(&list);
        while (!in.atEnd()) {
            const QStringList f = in.readLine().split(' ');
            if (f.size() != 6) continue;
            const QRect r = QRect(f[2].toInt(), f[3].toInt(), f[4].toInt(), f[5].toInt()) & image.rect();
            ++controls_of_kind[f[0].toStdString()];
            // WCAG's level AA for text.
            EXPECT_GE(text_contrast(image, r), 4.5) << window.toStdString() << ": " << f[0].toStdString() << ' '
                                                    << f[1].toStdString();
        }
    }
    // Each kind was looked at.
    for (const char* kind : {"label", "button", "option", "frame", "list"})
        EXPECT_GT(controls_of_kind[kind], 0) << kind;
}

}  // namespace
}  // namespace kaltis
