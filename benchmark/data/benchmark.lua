-- A prime sieve that keeps its flags as bits of numbers.
local floor, ceil = math.floor, math.ceil
local precision = 50 -- bits held reliably, less a margin
local onebits = (2 ^ precision) - 1

-- Primes from 2 to m; i's flag is bit (i div cm) of p[i mod cm].
function nsieve(p, m)
	local cm = ceil(m / precision)
	for i = 0, cm do p[i] = onebits end
	local count, idx, bit = 0, 2, 2
	for i = 2, m do
		local r = p[idx] / bit
		if r - floor(r) >= 0.5 then
			local kidx, kbit = idx, bit
			for k = i + i, m, i do
				kidx = kidx + i
				while kidx >= cm do kidx = kidx - cm; kbit = kbit + kbit end
				local x = p[kidx]
				if x / kbit - floor(x / kbit) >= 0.5 then p[kidx] = x - kbit * 0.5 end
			end
			count = count + 1
		end
		idx = idx + 1
		if idx >= cm then idx = 0; bit = bit + bit end
	end
	return count
end

function benchmark()
	local N = 4
	local primes = {}
	for i = 0, 2 do
		local m = (2 ^ (N - i)) * 10000
		local count = nsieve(primes, m)
		-- io.write(string.format("Primes up to %8d %8d\n", m, count))
	end
end
-- benchmark()
