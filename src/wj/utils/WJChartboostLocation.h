// Where an interstitial advertisement is asked for; the host may pace each place on its own.
#pragma once

enum WJChartboostLocation {
    WJChartboostLocationStartup = 1,
    WJChartboostLocationResume = 2,
};
