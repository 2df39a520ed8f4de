// The figures of the gases that go by their formula.

#include "engine/properties/correlations/ideal_gas/species.h"

namespace zor {

// Builds the table anew on each call. Fields left out keep their defaults, as the dipole moment of
// NO2 does. Cp is molar, so ethanol's Cp0 is written as 1.4 * 46.069 = 64.5. PolynomialCp is
// filled by position, constant and rising powers first, then the inverse ones: the two zeros of
// C5H12 hold those places so that its last figure lands in the seventh. Only N2 has a separate
// entropy fit. The quoted range text is independent of the limits tested, so both need changing
// together: C2H6 is tested from 199.9 to 2000.1 but quotes 200 to 2000.
std::vector<SpeciesRec> BuiltInSpecies() {
  using enum TransportForm;
  // clang-format off
  return {
    {.Id = Substance::CH4,
     .Constants = {
        .Name = "CH4", .MolWeight = 16.043L, .H0 = -74595.4L, .S0 = 186.36L, .Cp0 = 36.15L, .PlotTMin = 200,
        .PlotTMax = 3500, .DipoleMoment = 0, .EpsK = 148.6L, .SigmaA = 3.758L, .HFusion = 940,
        .GasData = GasDataRec{
          .Viscosity = {Polynomial, 100, 1200, {-3.860517e-7L, 4.523003e-8L, -2.464228e-11L,
              7.534912e-15L}},
          .Conductivity = {Polynomial, 200, 1270, {1.960693e-4L, 7.82853e-5L, 1.296965e-7L,
              -4.093488e-11L}},
          .CritTemp = 190.564L, .CritPres = 4599.2L, .CritVol = 0.0061477929L, .Acentric = 0.01141L,
          .TripleTemp = 90.694L}},
     .Cp = PolynomialCp{-3.06011685L, 0.101356154L, -3.25166882e-5L, 3.85938722e-9L, 3443.18007L},
     .EnthalpyRange = {200, 3500, "200 K< T < 3500 K."},
     .EntropyRange = {200, 3500, "200<T<3500"}},

    {.Id = Substance::C2H6,
     .Constants = {
        .Name = "C2H6", .MolWeight = 30.07L, .H0 = -83846.37L, .S0 = 229.207L, .Cp0 = 53.1L,
        .PlotTMin = 200, .PlotTMax = 2000, .DipoleMoment = 0, .EpsK = 215.7L, .SigmaA = 4.443L,
        .HFusion = 2860,
        .GasData = GasDataRec{
          .Viscosity = {Polynomial, 200, 1000, {-5.107728e-7L, 3.76582e-8L, -1.59412113e-11L, 3.906e-15L}},
          .Conductivity = {Polynomial, 200, 1000, {-0.0383815197L, 5.47282126e-4L, -2.80760648e-6L,
              8.74854603e-9L, -1.369896e-11L, 1.05765043e-14L, -3.16347435e-18L}},
          .CritTemp = 305.33L, .CritPres = 4871.8L, .CritVol = 0.00484049598L, .Acentric = 0.09952L,
          .TripleTemp = 90.352L}},
     .Cp = PolynomialCp{-14.072523L, 0.216082725L, -9.98587352e-5L, 1.72670322e-8L, 3280.25468L},
     .EnthalpyRange = {199.9L, 2000.1L, "200 K < T < 2000 K."},
     .EntropyRange = {199.9L, 2000.1L, "200<T<2000"}},

    {.Id = Substance::C3H8,
     .Constants = {
        .Name = "C3H8", .MolWeight = 44.097L, .H0 = -104673.5L, .S0 = 270.298L, .Cp0 = 74, .PlotTMin = 200,
        .PlotTMax = 3500, .DipoleMoment = 0, .EpsK = 237.1L, .SigmaA = 5.118L, .HFusion = 3530,
        .GasData = GasDataRec{
          .Viscosity = {Polynomial, 270, 600, {-3.543711e-7L, 3.080096e-8L, -6.99723e-12L}},
          .Conductivity = {Polynomial, 200, 600, {-0.01077433L, 8.389719e-5L, 4.215583e-8L}},
          .CritTemp = 369.85L, .CritPres = 4247.66L, .CritVol = 0.004533535308L, .Acentric = 0.1524L,
          .TripleTemp = 85.48L}},
     .Cp = PolynomialCp{119.521354L, 0.125505829L, -4.20918179e-5L, 4.81903805e-9L, -37993.0433L,
         4194786.24L},
     .EnthalpyRange = {200, 3500, "200<T<3500"},
     .EntropyRange = {200, 3500, "200<T<3500"}},

    {.Id = Substance::C4H10,
     .Constants = {
        .Name = "C4H10", .MolWeight = 58.124L, .H0 = -125782.2L, .S0 = 309.862L, .Cp0 = 99.5L,
        .PlotTMin = 200, .PlotTMax = 3500, .DipoleMoment = 0, .EpsK = 531.4L, .SigmaA = 4.687L,
        .HFusion = 4660,
        .GasData = GasDataRec{
          .Viscosity = {Polynomial, 270, 520, {-1.099487e-8L, 2.634504e-8L, -3.54700854e-12L}},
          .Conductivity = {Polynomial, 270, 520, {0.00379912L, -3.38011396e-5L, 3.15886537e-7L,
              -2.25600514e-10L}},
          .CritTemp = 425.16L, .CritPres = 3796, .CritVol = 0.00438885232L, .Acentric = 0.2L,
          .TripleTemp = 134.87L}},
     .Cp = PolynomialCp{165.091415L, 0.152654557L, -5.15640776e-5L, 5.92344254e-9L, -51149.6974L,
         5635141.32L},
     .EnthalpyRange = {200, 3500, "200<T<3500"},
     .EntropyRange = {200, 3500, "200<T<3500 K"}},

    {.Id = Substance::CO,
     .Constants = {
        .Name = "CO", .MolWeight = 28.01L, .H0 = -110528.4L, .S0 = 197.648L, .Cp0 = 29, .PlotTMin = 200,
        .PlotTMax = 3500, .DipoleMoment = 0.1L, .EpsK = 91.7L, .SigmaA = 3.69L, .HFusion = 830,
        .GasData = GasDataRec{
          .Viscosity = {Polynomial, 73.15L, 1273.15L, {1.846773e-7L, 7.070708e-8L, -4.715297e-11L,
              1.540913e-14L}},
          .Conductivity = {Polynomial, 80, 2200, {2.893076e-4L, 9.133521e-5L, -3.562498e-8L,
              9.748054e-12L}},
          .CritTemp = 132.8L, .CritPres = 3493.5L, .CritVol = 0.0032915217L, .Acentric = 0.05095L,
          .TripleTemp = 68.127L}},
     .Cp = PolynomialCp{20.6966946L, 0.0156936121L, -5.37612421e-6L, 6.36536241e-10L, 1449.0993L,
         -64976.6401L},
     .EnthalpyRange = {200, 3500, "200<T<3500 K"},
     .EntropyRange = {200, 3500, "200<T<3500 K"}},

    {.Id = Substance::CO2,
     .Constants = {
        .Name = "CO2", .MolWeight = 44.01L, .H0 = -393486, .S0 = 213.774L, .Cp0 = 37, .PlotTMin = 200,
        .PlotTMax = 3500, .DipoleMoment = 0, .EpsK = 195.2L, .SigmaA = 3.941L, .HFusion = 9020,
        .GasData = GasDataRec{
          .Viscosity = {Polynomial, 150, 2000, {-7.702409e-7L, 5.832266e-8L, -1.99275e-11L, 3.778754e-15L}},
          .Conductivity = {Polynomial, 200, 1400, {-0.007807446L, 8.267169e-5L, -1.594632e-9L,
              -4.823419e-12L}},
          .CritTemp = 304.128L, .CritPres = 7377.3L, .CritVol = 0.00213858L, .Acentric = 0.2249L,
          .TripleTemp = 216.59L}},
     .Cp = PolynomialCp{53.0466414L, 0.0127981675L, -4.72049348e-6L, 5.82641255e-10L, -8281.21469L,
         742554.584L},
     .EnthalpyRange = {200, 3500, "200<T<3500 K"},
     .EntropyRange = {200, 3500, "200<T<3500 K"}},

    {.Id = Substance::H2,
     .Constants = {
        .Name = "H2", .MolWeight = 2.016L, .H0 = 0, .S0 = 130.673L, .Cp0 = 28.9L, .PlotTMin = 200,
        .PlotTMax = 3500, .DipoleMoment = 0, .EpsK = 59.7L, .SigmaA = 2.827L, .HFusion = 120,
        .GasData = GasDataRec{
          .Viscosity = {PolynomialInRoot, 10, 2000, {-8.332383e-7L, 4.010485e-7L, 1.01991e-8L,
              -4.215427e-11L}},
          .Conductivity = {Polynomial, 20, 1540, {-4.557117e-4L, 7.702671e-4L, -7.325019e-7L, 5.216581e-10L,
              -1.327628e-13L}},
          .CritTemp = 33.19L, .CritPres = 1315.2L, .CritVol = 0.03321147L, .Acentric = -0.2136L,
          .TripleTemp = 13.957L}},
     .Cp = PolynomialCp{20.3890675L, 0.00766051931L, -7.6994221e-7L, -1.45825845e-11L, 3563.26193L,
         -501221.556L},
     .EnthalpyRange = {200, 3500, "200<T<3500 K"},
     .EntropyRange = {200, 3500, "200<T<3500 K"}},

    {.Id = Substance::H2O,
     .Constants = {
        .Name = "H2O", .MolWeight = 18.016L, .H0 = -241811.2L, .S0 = 188.818L, .Cp0 = 33.7L,
        .PlotTMin = 200, .PlotTMax = 3500, .DipoleMoment = 1.8L, .EpsK = 809.1L, .SigmaA = 2.641L,
        .HFusion = 6010,
        .GasData = GasDataRec{
          .Viscosity = {Polynomial, 245, 3500, {2.222772e-7L, 2.695684e-8L, 2.245694e-11L, -1.612151e-14L,
              4.32049e-18L, -4.193596e-22L}},
          .Conductivity = {Polynomial, 245, 3500, {0.004999909L, 1.476782e-5L, 1.15289e-7L, -4.731084e-11L,
              9.897964e-15L, -8.408129e-19L}},
          .CritTemp = 647.096L, .CritPres = 22064, .CritVol = 0.00310559L, .Acentric = 0.3443L,
          .TripleTemp = 273.16L}},
     .Cp = PolynomialCp{15.8584938L, 0.0274607784L, -6.34391712e-6L, 5.31296493e-10L, 4264.23006L,
         -368257.514L},
     .EnthalpyRange = {200, 3500, "200<T<3500 K"},
     .EntropyRange = {200, 3500, "200<T<3500 K"}},

    {.Id = Substance::N2,
     .Constants = {
        .Name = "N2", .MolWeight = 28.013L, .H0 = 0, .S0 = 191.598L, .Cp0 = 29, .PlotTMin = 200,
        .PlotTMax = 3500, .DipoleMoment = 0, .EpsK = 98.94L, .SigmaA = 3.656L, .HFusion = 710,
        .GasData = GasDataRec{
          .Viscosity = {Polynomial, 80, 2500, {5.676721e-7L, 6.887251e-8L, -4.4641e-11L, 1.815652e-14L,
              -2.826376e-18L}},
          .Conductivity = {Polynomial, 80, 1400, {-4.362383e-5L, 1.020032e-4L, -5.941577e-8L,
              2.222783e-11L}},
          .CritTemp = 126.193L, .CritPres = 3397.8L, .CritVol = 0.003193809L, .Acentric = 0.03719L,
          .TripleTemp = 63.151L}},
     .Cp = PolynomialCp{17.540419L, 0.0179864505L, -6.16997196e-6L, 7.42639992e-10L, 2707.86101L,
         -212232.72L},
     .EntropyCp = PolynomialCp{18.60065L, 0.01669693L, -5.54206e-6L, 6.412575e-10L, 2360.175L, -174604.9L},
     .EnthalpyRange = {200, 3500, "200<T<3500 K"},
     .EntropyRange = {200, 3500, "200<T<3500 K"}},

    {.Id = Substance::NO2,
     .Constants = {
        .Name = "NO2", .MolWeight = 46.006L, .H0 = 34191, .S0 = 240.156L, .Cp0 = 35, .PlotTMin = 200,
        .PlotTMax = 3500, .EpsK = 323, .SigmaA = 3.636L,
        .GasData = GasDataRec{
          .Viscosity = {Polynomial, 300, 1000, {-1.404659e-5L, 1.159655e-7L, -8.763087e-11L,
              3.092593e-14L}},
          .Conductivity = {Polynomial, 300, 1670, {-0.01404L, 1.108e-4L, -3.162e-8L, 4.485e-12L}},
          .CritTemp = 430.95L, .CritPres = 10130, .CritVol = 0.001782376L, .Acentric = 0.849L,
          .TripleTemp = 261.9L}},
     .Cp = PolynomialCp{57.7415375L, 0.00745949233L, -3.40454419e-6L, 5.46297599e-10L, -10781.962L,
         1196763.42L},
     .EnthalpyRange = {200, 3500, "200<T<3500 K"},
     .EntropyRange = {200, 3500, "200<T<3500 K"}},

    {.Id = Substance::O2,
     .Constants = {
        .Name = "O2", .MolWeight = 31.999L, .H0 = 0, .S0 = 205.137L, .Cp0 = 29.5L, .PlotTMin = 200,
        .PlotTMax = 3500, .DipoleMoment = 0, .EpsK = 118.5L, .SigmaA = 3.428L, .HFusion = 440,
        .GasData = GasDataRec{
          .Viscosity = {ReducedRoots, 200, 3000, {-4.63744e-6L, 2.37736e-5L, -4.08723e-5L, 2.06408e-5L,
              1.0432e-5L, 2.22049e-6L}},
          .Conductivity = {ReducedRoots, 200, 3000, {0.0417273L, -0.192109L, 0.340515L, -0.298836L,
              0.154433L, -0.033999L, 0.00298743L}},
          .CritTemp = 154.581L, .CritPres = 5043, .CritVol = 0.0022928228L, .Acentric = 0.02217L,
          .TripleTemp = 54.361L}},
     .Cp = PolynomialCp{34.3468982L, 0.004442831L, -1.3043024e-6L, 1.85043744e-10L, -3404.58713L,
         453301.789L},
     .EnthalpyRange = {200, 3500, "200<T<3500 K"},
     .EntropyRange = {200, 3500, "200<T<3500 K"}},

    {.Id = Substance::SO2,
     .Constants = {
        .Name = "SO2", .MolWeight = 64.063L, .H0 = -296791.8L, .S0 = 248.207L, .Cp0 = 35, .PlotTMin = 200,
        .PlotTMax = 3500, .DipoleMoment = 1.6L, .EpsK = 335.4L, .SigmaA = 4.112L, .HFusion = 7402,
        .GasData = GasDataRec{
          .Viscosity = {Polynomial, 200, 1250, {-1.118022e-6L, 5.118213e-8L, -1.381569e-11L,
              2.153224e-15L}},
          .Conductivity = {Polynomial, 250, 900, {-0.0186270694L, 3.19110134e-4L, -1.73644245e-6L,
              5.09847985e-9L, -7.53585825e-12L, 5.48078289e-15L, -1.56355469e-18L}},
          .CritTemp = 430.8L, .CritPres = 7881.1L, .CritVol = 0.00190437L, .Acentric = 0.273L,
          .TripleTemp = 197.7L}},
     .Cp = PolynomialCp{64.4312944L, 4.84612731e-4L, -8.68444273e-7L, 1.6957761e-10L, -11178.4053L,
         1129875.87L},
     .EnthalpyRange = {200, 3500, "200<T<3500 K"},
     .EntropyRange = {200, 1500, "200<T<1500 K"}},

    {.Id = Substance::NO,
     .Constants = {
        .Name = "NO", .MolWeight = 30.006L, .H0 = 91265.7L, .S0 = 210.735L, .Cp0 = 27, .PlotTMin = 200,
        .PlotTMax = 3500, .DipoleMoment = 0.2L, .EpsK = 116.7L, .SigmaA = 3.492L, .HFusion = 2300,
        .GasData = GasDataRec{
          .Viscosity = {RootOverInverses, 121.7L, 1000, {0.5629L, 162.432L, -30527, 4432920, -2.20623e8L}},
          .Conductivity = {Polynomial, 121.7L, 750, {8.079461e-4L, 8.896378e-5L, -2.135317e-8L}},
          .CritTemp = 180, .CritPres = 6483.2L, .CritVol = 0.0019329467L, .Acentric = 0.6L,
          .TripleTemp = 109.54L}},
     .Cp = PolynomialCp{24.7494628L, 0.0131501409L, -4.70847892e-6L, 5.76815623e-10L, -103.61899L,
         161409.658L},
     .EnthalpyRange = {20, 3500, "20<T<3500 K"},
     .EntropyRange = {200, 3500, "200<T<3500 K"}},

    {.Id = Substance::C2H4,
     .Constants = {
        .Name = "C2H4", .MolWeight = 28.043L, .H0 = 52496.8L, .S0 = 219.309L, .Cp0 = 43.43L,
        .PlotTMin = 200, .PlotTMax = 3500, .DipoleMoment = 0, .EpsK = 224.7L, .SigmaA = 4.163L,
        .HFusion = 3350,
        .GasData = GasDataRec{
          .Viscosity = {Polynomial, 169, 475, {-1.373599e-6L, 4.507127e-8L, -2.015093e-11L}},
          .Conductivity = {Polynomial, 169, 475, {-9.231946e-4L, 2.687541e-5L, 1.487888e-7L}},
          .CritTemp = 282.3452L, .CritPres = 5040.1L, .CritVol = 0.0046693137L, .Acentric = 0.08612L,
          .TripleTemp = 103.99L}},
     .Cp = PolynomialCp{68.1477183L, 0.0616705827L, -2.03980365e-5L, 2.31210245e-9L, -20428.1561L,
         2347318.9L},
     .EnthalpyRange = {200, 3500, "200 K < T < 3500 K."},
     .EntropyRange = {200, 3500, "200<T<3500"}},

    {.Id = Substance::C2H2,
     .Constants = {
        .Name = "C2H2", .MolWeight = 26.038L, .H0 = 228186, .S0 = 200.904L, .Cp0 = 50, .PlotTMin = 200,
        .PlotTMax = 3500, .DipoleMoment = 0, .EpsK = 231.8L, .SigmaA = 4.033L, .HFusion = 3760,
        .GasData = GasDataRec{
          .Viscosity = {Polynomial, 250, 500, {1.407e-5L, -1.2046e-7L, 6.4272e-10L, -1.17697e-12L,
              7.844e-16L}},
          .Conductivity = {Polynomial, 250, 600, {-0.01312L, 1.121e-4L, 1e-8L}},
          .CritTemp = 308.3L, .CritPres = 6139, .CritVol = 0.0043398L, .Acentric = 0.184L,
          .TripleTemp = 192.55L}},
     .Cp = PolynomialCp{52.1281008L, 0.027373742L, -7.28950779e-6L, 7.13283658e-10L, -5013.75946L,
         114011.254L},
     .EnthalpyRange = {200, 3500, "200 K < T < 3500 K."},
     .EntropyRange = {200, 3500, "200 K < T < 3500 K."}},

    {.Id = Substance::C8H18,
     .Constants = {
        .Name = "C8H18", .MolWeight = 114.23L, .RGas = 8.31451L, .H0 = -208737, .S0 = 467.321L, .Cp0 = 225,
        .PlotTMin = 200, .PlotTMax = 1000, .DipoleMoment = 0, .EpsK = 452.1L, .SigmaA = 6.362L,
        .HFusion = 20700,
        .GasData = GasDataRec{
          .Viscosity = {Polynomial, 250, 550, {-3.884412e-6L, 5.331889e-8L, -9.647358e-11L, 8.32166e-14L}},
          .Conductivity = {Polynomial, 400, 650, {0.02062614L, -1.473196e-4L, 4.723984e-7L,
              -2.714455e-10L}},
          .CritTemp = 568.8L, .CritPres = 2487, .CritVol = 0.004311476845L, .Acentric = 0.3928L,
          .TripleTemp = 216.37L}},
     .Cp = HyperbolicCp{8.31451L, 4, 15.6865L, 158.922L, 33.8029L, 815.064L, 48.1731L, 1693.07L},
     .EnthalpyRange = {200, 1000, "200<T<1000 K"},
     .EntropyRange = {200, 1000, "200<T<1000 K"}},

    {.Id = Substance::C6H14,
     .Constants = {
        .Name = "C6H14", .MolWeight = 86.172L, .RGas = 8.31451L, .H0 = -166910, .S0 = 388.826L, .Cp0 = 145,
        .PlotTMin = 200, .PlotTMax = 1000, .DipoleMoment = 0, .EpsK = 399.3L, .SigmaA = 5.949L,
        .HFusion = 13100,
        .GasData = GasDataRec{
          .Viscosity = {Polynomial, 342, 750, {-1.021701e-6L, 2.642029e-8L, -5.643371e-12L}},
          .Conductivity = {Polynomial, 342, 1000, {-0.01113559L, 5.878511e-5L, 6.898696e-8L}},
          .CritTemp = 507.4L, .CritPres = 3032, .CritVol = 0.004293488982L, .Acentric = 0.3117L,
          .TripleTemp = 177.83L}},
     .Cp = HyperbolicCp{8.31451L, 4, 11.6977L, 182.326L, 26.8142L, 859.207L, 38.6164L, 1826.59L},
     .EnthalpyRange = {200, 1000, "200<T<1000 K"},
     .EntropyRange = {200, 1000, "200<T<1000 K"}},

    {.Id = Substance::C2H5OH,
     .Constants = {
        .Name = "C2H5OH", .MolWeight = 46.069L, .P0 = 101.3L, .H0 = -234935.6L, .S0 = 280.576L,
        .Cp0 = 1.4L * 46.069L, .PlotTMin = 200, .PlotTMax = 3500, .DipoleMoment = 1.7L, .EpsK = 362.6L,
        .SigmaA = 4.53L, .HFusion = 5020,
        .GasData = GasDataRec{
          .Viscosity = {Polynomial, 352, 600, {1.286408e-5L, -3.122539e-8L, 7.008167e-11L}},
          .Conductivity = {Polynomial, 352, 1000, {-0.007327463L, 4.602076e-5L, 9.139346e-8L}},
          .CritTemp = 513.9L, .CritPres = 6140, .CritVol = 0.003623L, .Acentric = 0.6442L,
          .TripleTemp = 150}},
     .Cp = PolynomialCp{112.285628L, 0.0842468481L, -2.79545346e-5L, 3.17330119e-9L, -33103.244L,
         3645070.08L},
     .EnthalpyRange = {200, 3500, "200 K < T < 3500 K."},
     .EntropyRange = {200, 3500, "200 K < T < 3500 K."}},

    {.Id = Substance::C5H12,
     .Constants = {
        .Name = "C5H12", .MolWeight = 72.15L, .H0 = -146751, .S0 = 349.539L, .Cp0 = 120, .PlotTMin = 200,
        .PlotTMax = 1500, .DipoleMoment = 0, .EpsK = 341.1L, .SigmaA = 5.784L, .HFusion = 8393,
        .GasData = GasDataRec{
          .Viscosity = {Polynomial, 300, 900, {-3.202e-7L, 2.6746e-8L, -6.6178e-12L}},
          .Conductivity = {Polynomial, 225, 480, {-0.00137L, 1.8081e-5L, 1.2136e-7L}},
          .CritTemp = 469.65L, .CritPres = 3364, .CritVol = 0.004355L, .Acentric = 0.2499L,
          .TripleTemp = 143.42L}},
     .Cp = PolynomialCp{26.671L, 0.32324L, 4.282e-5L, -1.6639e-7L, 0, 0, 5.6036e-11L},
     .EnthalpyRange = {200, 1500, "200<T<1500"},
     .EntropyRange = {200, 1500, "200<T<1500 K"}},

    {.Id = Substance::He,
     .Constants = {
        .Name = "He", .MolWeight = 4.003L, .RGas = 8.31431L, .P0 = 101.3L, .H0 = 0, .S0 = 126.146L,
        .Cp0 = 20.776L, .PlotTMin = 50, .PlotTMax = 6000, .DipoleMoment = 0, .EpsK = 10.22L,
        .SigmaA = 2.551L,
        .GasData = GasDataRec{
          .Viscosity = {Polynomial, 150, 2000, {7.1094e-6L, 4.43e-8L, -5.18e-12L}},
          .Conductivity = {Polynomial, 100, 2000, {0.05516L, 3.254e-4L, -2.2723e-8L}},
          .CritTemp = 5.1953L, .CritPres = 227.46L, .CritVol = 0.01435930833L, .Acentric = -0.3854L,
          .TripleTemp = 1.76L}},
     .Cp = PolynomialCp{20.78603L},
     .EnthalpyRange = {50, 6000, "50<T<6000 K"},
     .EntropyRange = {50, 6000, "50<T<6000 K"}},

    {.Id = Substance::Ar,
     .Constants = {
        .Name = "Ar", .MolWeight = 39.948L, .RGas = 8.31451L, .P0 = 101.3L, .H0 = 0, .S0 = 154.837L,
        .Cp0 = 20.786L, .PlotTMin = 100, .PlotTMax = 1500, .DipoleMoment = 0, .EpsK = 143.2L,
        .SigmaA = 3.35L,
        .GasData = GasDataRec{
          .Viscosity = {Polynomial, 150, 1500, {4.4997e-6L, 6.3892e-8L, -1.2455e-11L}},
          .Conductivity = {Polynomial, 150, 1500, {0.00548L, 4.38969e-5L, -6.8141e-9L}},
          .CritTemp = 150.687L, .CritPres = 4863, .CritVol = 0.001867064974L, .Acentric = 0,
          .TripleTemp = 83.806L}},
     .Cp = PolynomialCp{20.786L},
     .EnthalpyRange = {100, 6000, "100<T<6000 K"},
     .EntropyRange = {100, 6000, "100<T<6000 K"}},

    {.Id = Substance::CH3OH,
     .Constants = {
        .Name = "CH3OH", .MolWeight = 32.042L, .P0 = 101.3L, .H0 = -200927.7L, .S0 = 239.795L,
        .Cp0 = 1.4L * 32.042L, .PlotTMin = 200, .PlotTMax = 3500, .DipoleMoment = 1.7L, .EpsK = 481.8L,
        .SigmaA = 3.626L, .HFusion = 3205,
        .GasData = GasDataRec{
          .Viscosity = {Polynomial, 240, 1000, {-1.4236e-6L, 3.8935e-8L, -6.2762e-12L}},
          .Conductivity = {Polynomial, 270, 684, {0.00234L, 5.434e-6L, 1.3154e-7L}},
          .CritTemp = 513.38L, .CritPres = 8103.5L, .CritVol = 0.003552448347L, .Acentric = 0.5645L,
          .TripleTemp = 175.47L}},
     .Cp = PolynomialCp{52.0056536L, 0.0707377573L, -2.33903428e-5L, 2.66531797e-9L, -14891.9542L,
         2005068.54L},
     .EnthalpyRange = {200, 3500, "200 K < T < 3500 K."},
     .EntropyRange = {200, 3500, "200 K < T < 3500 K."}},
  };
  // clang-format on
}

}  // namespace zor
