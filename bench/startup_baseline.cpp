// The smallest program with a QApplication: the start-up baseline for the windowless runs
// (bench/unifieddiff_peers.py). Creates the application on the platform plugin in force and ends.
#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    return 0;
}
