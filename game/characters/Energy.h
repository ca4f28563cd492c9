#pragma once

namespace tolvek
{

// A meter that fills and drains by the second. Every change keeps the
// current value in [0, maximum].
class Energy
{
public:
    // Throws std::invalid_argument for a negative or non-finite maximum.
    Energy(float maximum, float gain, float loss, float current);
    virtual ~Energy() = default;

    void gainFor(float seconds);
    void loseFor(float seconds);
    // Adds (or with a negative amount takes away) and clamps.
    void add(float amount);
    // For values from the network: out of [0, maximum] (NaN included) throws
    // std::out_of_range and changes nothing.
    void setCurrent(float value);
    // For the game's own values: clamped, NaN ignored.
    void clampCurrent(float value);

    float getMaximum() const { return maximum; }
    float getGain() const { return gain; }
    float getLoss() const { return loss; }
    float getCurrent() const { return current; }
    void setGain(float value) { gain = value; }
    void setLoss(float value) { loss = value; }
    bool isFull() const;
    bool isEmpty() const;

private:
    float maximum;
    float gain;
    float loss;
    float current;
};

} // namespace tolvek
