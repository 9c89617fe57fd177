// Touches every kind of instruction and literal. tour.cnut is this file as a 32-bit build of Squirrel compiles it:
//     sq -c -o tour.cnut tour.nut

class Animal {
    </ loud = true />
    static legs = 4
    name = null
    constructor(given = "stray") { name = given }
    function call() { return name }
}

class Dog extends Animal {
    function call() { return base.call() + "!" }
}

function counter(step) {
    local total = 0
    return function() {
        return (@() total += step)()
    }
}

function squares(limit) {
    for (local i = 1; i <= limit; i++)
        yield i * i
    yield
}

function attempt(...) {
    foreach (value in vargv) {
        try {
            if (value < 0)
                throw "negative"
            if (value == 0)
                continue
            return value
        } catch (error) {
            switch (error) {
            case "negative": break
            default: return null
            }
        }
    }
}

local seen = [], next = counter(3), record = {a = 1, b = [1.5, true, null, "text", -2147483647, next]}
next()
seen.extend([Dog("rex").call(), Dog().call(), next(), attempt(-1, 0, 7), resume squares(2)])
foreach (square in squares(3))
    seen.append(square)

record.a += 2
record.a++
local before = ++record.a, count = 0, after = count++
do { ++count } while (count < 3 && !(false || "c" in record))
record.c <- delete record.a
record["c"] = (clone record).c * 2 % 7 - -count / 3
seen.extend([before, after, record.c, (~count & 0xFF) >> 1, count <=> 4, typeof 0.25, Dog() instanceof Animal])
seen.extend(record.b.slice(0, 5))

::result <- seen.reduce(@(text, value) text + " " + (value != null ? value : "null"))
