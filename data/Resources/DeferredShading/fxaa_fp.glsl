#version 120
// Softens edges whose contrast passes the thresholds in fxaaParams
// (edge threshold, minimum edge threshold, subpixel amount). With WITH_GAMMA
// it applies the player's gamma as well, as the gamma pass would after it.
uniform sampler2D scene;
uniform vec4 viewportSize;
uniform vec3 fxaaParams;
#ifdef WITH_GAMMA
uniform float gamma;
#endif
varying vec2 uv;

vec4 finished(vec3 colour)
{
#ifdef WITH_GAMMA
    colour = pow(max(colour, vec3(0.0)), vec3(1.0 / gamma));
#endif
    return vec4(colour, 1.0);
}

float luma(vec3 colour)
{
    return dot(colour, vec3(0.299, 0.587, 0.114));
}

void main()
{
    vec2 texel = viewportSize.zw;
    vec3 middle = texture2D(scene, uv).rgb;
    vec3 north = texture2D(scene, uv + vec2(0.0, texel.y)).rgb;
    vec3 south = texture2D(scene, uv - vec2(0.0, texel.y)).rgb;
    vec3 east = texture2D(scene, uv + vec2(texel.x, 0.0)).rgb;
    vec3 west = texture2D(scene, uv - vec2(texel.x, 0.0)).rgb;
    float lumaMiddle = luma(middle);
    float lowest = min(lumaMiddle, min(min(luma(north), luma(south)), min(luma(east), luma(west))));
    float highest = max(lumaMiddle, max(max(luma(north), luma(south)), max(luma(east), luma(west))));
    float range = highest - lowest;
    if (range < max(fxaaParams.y, highest * fxaaParams.x))
    {
        gl_FragColor = finished(middle);
        return;
    }
    vec3 neighbours = (north + south + east + west) * 0.25;
    gl_FragColor = finished(mix(middle, neighbours, fxaaParams.z * 0.5));
}
