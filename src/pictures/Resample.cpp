#include "pictures/Resample.h"

#include "common/SetupError.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kSupport = 3.0;

double Sinc(double X) {
    if (X == 0.0)
        return 1.0;
    X *= kPi;
    return std::sin(X) / X;
}

double Lanczos3(double X) {
    return (X >= -kSupport && X < kSupport) ? Sinc(X) * Sinc(X / 3) : 0.0;
}

// The source pixels and their weights that make up one output pixel.
struct TContribution {
    int First = 0;
    std::vector<double> Weights;
};

// One contribution per output pixel along an axis of InSize source pixels. Pixel centres sit
// at half-integers; near the edges the window is cut off and the weights renormalised, so a
// flat picture stays flat.
std::vector<TContribution> Contributions(int InSize, int OutSize) {
    const double scale = static_cast<double>(InSize) / OutSize;
    const double filterScale = std::max(scale, 1.0); // shrinking widens the filter
    const double radius = kSupport * filterScale;
    std::vector<TContribution> result(OutSize);
    for (int out = 0; out < OutSize; ++out) {
        const double centre = (out + 0.5) * scale;
        const int first = std::max(static_cast<int>(centre - radius + 0.5), 0);
        const int last = std::min(static_cast<int>(centre + radius + 0.5), InSize); // exclusive
        TContribution& c = result[out];
        c.First = first;
        double sum = 0.0;
        for (int in = first; in < last; ++in) {
            const double w = Lanczos3((in - centre + 0.5) / filterScale);
            c.Weights.push_back(w);
            sum += w;
        }
        if (sum != 0.0)
            for (double& w : c.Weights)
                w /= sum;
    }
    return result;
}

std::uint8_t Clamp8(double Value) {
    const double rounded = std::floor(Value + 0.5);
    return static_cast<std::uint8_t>(std::clamp(rounded, 0.0, 255.0));
}

// One pass along an axis: Count lines, each of InSize pixels Step words apart, into Out.
// Every channel is rounded to 8 bits after the pass (the ringing of sharp edges is clipped).
void ResampleAxis(const std::uint32_t* In, std::size_t InLineStride, std::size_t InStep,
                  std::uint32_t* Out, std::size_t OutLineStride, std::size_t OutStep, int Count,
                  const std::vector<TContribution>& Table) {
    for (int line = 0; line < Count; ++line) {
        const std::uint32_t* src = In + line * InLineStride;
        std::uint32_t* dst = Out + line * OutLineStride;
        for (std::size_t o = 0; o < Table.size(); ++o) {
            const TContribution& c = Table[o];
            double sum[4] = {0, 0, 0, 0};
            for (std::size_t k = 0; k < c.Weights.size(); ++k) {
                const std::uint32_t p = src[(c.First + k) * InStep];
                const double w = c.Weights[k];
                sum[0] += w * BlueOf(p);
                sum[1] += w * GreenOf(p);
                sum[2] += w * RedOf(p);
                sum[3] += w * AlphaOf(p);
            }
            dst[o * OutStep] =
                PackBGRA(Clamp8(sum[2]), Clamp8(sum[1]), Clamp8(sum[0]), Clamp8(sum[3]));
        }
    }
}

} // namespace

TPixels ResampleLanczos3(const TPixels& Source, int NewWidth, int NewHeight) {
    if (NewWidth <= 0 || NewHeight <= 0 || Source.Width <= 0 || Source.Height <= 0)
        throw ESetupError("Cannot resample a picture of " + std::to_string(Source.Width) + " x " +
                          std::to_string(Source.Height) + " pixels to " + std::to_string(NewWidth) +
                          " x " + std::to_string(NewHeight) + ".");

    TPixels rows = Source;
    if (NewWidth != Source.Width) {
        TPixels wide(NewWidth, Source.Height);
        ResampleAxis(Source.Data.data(), Source.Width, 1, wide.Data.data(), NewWidth, 1,
                     Source.Height, Contributions(Source.Width, NewWidth));
        rows = std::move(wide);
    }
    if (NewHeight == Source.Height)
        return rows;
    TPixels result(NewWidth, NewHeight);
    ResampleAxis(rows.Data.data(), 1, NewWidth, result.Data.data(), 1, NewWidth, NewWidth,
                 Contributions(Source.Height, NewHeight));
    return result;
}
