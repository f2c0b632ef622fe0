// Runs a fuzz target without libFuzzer: every file named on the command line,
// the target's seeds, and a bounded number of seeded mutations of them. Any
// crash, sanitizer report or escaping exception fails the run.
//   fuzz_x [--iterations N] [--seed S] [FILE...]
//   fuzz_x --write-seeds DIR   (the seeds as files: a corpus for libFuzzer)
#include <QFile>
#include <QStringList>

#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

#include "FuzzTarget.h"

namespace {

void run(const QByteArray& input)
{
    LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(input.constData()), size_t(input.size()));
}

constexpr qsizetype kMaxMutatedSize = 256 * 1024;

// Values that steer the decoders onto their interesting paths.
const uint16_t kInterestingWords[] = {0x0000, 0xFFFF, 0x1224, 0xE070, 0xE000, 0xEFFF, 0xE400, 0xE3FF,
                                      0xE2FF, 0x1C00, 0x1E02, 0x1FFF, 0x0E23, 0x0A23, 0x0C00, 0x0800};

QByteArray mutate(QByteArray input, std::mt19937& random)
{
    std::uniform_int_distribution<int> kind(0, 5);
    const int rounds = 1 + int(random() % 8);
    for (int r = 0; r < rounds; ++r) {
        const qsizetype size = input.size();
        const qsizetype at = size > 0 ? qsizetype(random() % size) : 0;
        switch (kind(random)) {
        case 0:
            if (size > 0)
                input[at] = char(random());
            break;
        case 1:
            if (const qsizetype even = at & ~qsizetype(1); even + 1 < size) {
                const uint16_t word = kInterestingWords[random() % std::size(kInterestingWords)];
                input[even] = char(word & 0xFF);
                input[even + 1] = char(word >> 8);
            }
            break;
        case 2:
            input.truncate(at);
            break;
        case 3:
            input.insert(at, QByteArray(1 + int(random() % 16), char(random())));
            break;
        case 4:
            if (size > 0)
                input.remove(at, 1 + qsizetype(random() % 16));
            break;
        default:
            if (size > 0)
                input[at] = char(input[at] ^ (1 << (random() % 8)));
            break;
        }
    }
    return input;
}

}  // namespace

int main(int argc, char** argv)
{
    int iterations = 200;
    unsigned seed = 1;
    QStringList files;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--write-seeds" && i + 1 < argc) {
            const std::vector<QByteArray> seeds = FuzzSeeds();
            for (size_t n = 0; n < seeds.size(); ++n) {
                QFile file(QStringLiteral("%1/seed-%2").arg(QString::fromLocal8Bit(argv[i + 1])).arg(n));
                if (!file.open(QIODevice::WriteOnly) || file.write(seeds[n]) != seeds[n].size())
                    return 2;
            }
            return 0;
        }
        if (arg == "--iterations" && i + 1 < argc)
            iterations = std::atoi(argv[++i]);
        else if (arg == "--seed" && i + 1 < argc)
            seed = unsigned(std::strtoul(argv[++i], nullptr, 10));
        else
            files << QString::fromLocal8Bit(argv[i]);
    }

    std::vector<QByteArray> corpus = FuzzSeeds();
    for (const QString& path : files) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "cannot read %s\n", qPrintable(path));
            return 2;
        }
        corpus.push_back(file.readAll());
    }
    for (const QByteArray& input : corpus)
        run(input);

    // Large fixtures (the inputs that once stalled a parser) run once each;
    // mutations start from the small ones, as libFuzzer's -max_len would.
    std::vector<QByteArray> small;
    for (const QByteArray& input : corpus)
        if (input.size() <= kMaxMutatedSize)
            small.push_back(input);
    std::mt19937 random(seed);
    for (int i = 0; i < iterations && !small.empty(); ++i)
        run(mutate(small[random() % small.size()], random));
    std::printf("%zu seeds and %d mutations ran cleanly\n", corpus.size(), iterations);
    return 0;
}
