#include "pictures/Resample.h"

#include "common/SetupError.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

constexpr double Pi = 3.14159265358979323846;
constexpr double Support = 3.0;

double Sinc(double X) {
    if (X == 0.0)
        return 1.0;
    X *= Pi;
    return std::sin(X) / X;
}

double Lanczos3(double X) {
    return (X >= -Support && X < Support) ? Sinc(X) * Sinc(X / 3) : 0.0;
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
    const double Scale = static_cast<double>(InSize) / OutSize;
    const double FilterScale = std::max(Scale, 1.0); // shrinking widens the filter
    const double Radius = Support * FilterScale;
    std::vector<TContribution> Result(OutSize);
    for (int Out = 0; Out < OutSize; ++Out) {
        const double Centre = (Out + 0.5) * Scale;
        const int First = std::max(static_cast<int>(Centre - Radius + 0.5), 0);
        const int Last = std::min(static_cast<int>(Centre + Radius + 0.5), InSize); // exclusive
        TContribution& C = Result[Out];
        C.First = First;
        double Sum = 0.0;
        for (int In = First; In < Last; ++In) {
            const double W = Lanczos3((In - Centre + 0.5) / FilterScale);
            C.Weights.push_back(W);
            Sum += W;
        }
        if (Sum != 0.0)
            for (double& W : C.Weights)
                W /= Sum;
    }
    return Result;
}

std::uint8_t Clamp8(double Value) {
    const double Rounded = std::floor(Value + 0.5);
    return static_cast<std::uint8_t>(std::clamp(Rounded, 0.0, 255.0));
}

// One pass along an axis: Count lines, each of InSize pixels Step words apart, into Out.
// Every channel is rounded to 8 bits after the pass (the ringing of sharp edges is clipped).
void ResampleAxis(const std::uint32_t* In, std::size_t InLineStride, std::size_t InStep,
                  std::uint32_t* Out, std::size_t OutLineStride, std::size_t OutStep, int Count,
                  const std::vector<TContribution>& Table) {
    for (int Line = 0; Line < Count; ++Line) {
        const std::uint32_t* Src = In + Line * InLineStride;
        std::uint32_t* Dst = Out + Line * OutLineStride;
        for (std::size_t O = 0; O < Table.size(); ++O) {
            const TContribution& C = Table[O];
            double Sum[4] = {0, 0, 0, 0};
            for (std::size_t K = 0; K < C.Weights.size(); ++K) {
                const std::uint32_t P = Src[(C.First + K) * InStep];
                const double W = C.Weights[K];
                Sum[0] += W * BlueOf(P);
                Sum[1] += W * GreenOf(P);
                Sum[2] += W * RedOf(P);
                Sum[3] += W * AlphaOf(P);
            }
            Dst[O * OutStep] =
                PackBGRA(Clamp8(Sum[2]), Clamp8(Sum[1]), Clamp8(Sum[0]), Clamp8(Sum[3]));
        }
    }
}

} // namespace

TPixels ResampleLanczos3(const TPixels& Source, int NewWidth, int NewHeight) {
    if (NewWidth <= 0 || NewHeight <= 0 || Source.Width <= 0 || Source.Height <= 0)
        throw ESetupError("Cannot resample a picture of " + std::to_string(Source.Width) + " x " +
                          std::to_string(Source.Height) + " pixels to " + std::to_string(NewWidth) +
                          " x " + std::to_string(NewHeight) + ".");

    TPixels Rows = Source;
    if (NewWidth != Source.Width) {
        TPixels Wide(NewWidth, Source.Height);
        ResampleAxis(Source.Data.data(), Source.Width, 1, Wide.Data.data(), NewWidth, 1,
                     Source.Height, Contributions(Source.Width, NewWidth));
        Rows = std::move(Wide);
    }
    if (NewHeight == Source.Height)
        return Rows;
    TPixels Result(NewWidth, NewHeight);
    ResampleAxis(Rows.Data.data(), 1, NewWidth, Result.Data.data(), 1, NewWidth, NewWidth,
                 Contributions(Source.Height, NewHeight));
    return Result;
}
